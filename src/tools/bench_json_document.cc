// Times reading a whole document written as JSON text into the model: bench-json-document [FILE] [ROUNDS].
// Without FILE a generated document of about 3 MB is read (paths with operations, parameters and responses,
// component schemas with properties, compositions and extensions).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "openapi/read/json_text_document.h"

namespace {

constexpr std::size_t kTargetBytes = 3'000'000;

// One path item and one component schema of the generated document; '@' stands for the item's number.
constexpr std::string_view kPathItem = R"(
  "/resources@/{id}": {
    "parameters": [{"name": "id", "in": "path", "required": true, "schema": {"type": "string", "format": "uuid"}}],
    "get": {"operationId": "getResource@", "tags": ["resources"], "summary": "Fetch one \"resource\" \u00e9",
      "x-tolvane-sdk-group-name": ["resources", "admin"], "x-vorn-pagination": {"cursor": "after"},
      "parameters": [{"name": "limit", "in": "query", "schema": {"type": "integer", "minimum": 1}, "example": 10}],
      "responses": {"200": {"description": "OK", "content": {"application/json": {
        "schema": {"$ref": "#/components/schemas/Resource@"}, "example": {"id": "a", "n": 2.5, "tags": [true, null]}}}},
        "x-extra": {"description": "skipped"}}}})";
constexpr std::string_view kSchema = R"(
  "Resource@": {"type": ["object", "null"], "required": ["id", "name"], "properties": {
    "id": {"type": "string", "format": "uuid"}, "name": {"type": "string", "maxLength": 64},
    "count": {"type": "integer", "minimum": 0}, "tags": {"type": "array", "items": {"type": "string"}},
    "kind": {"enum": ["a", "b"], "x-tolvane-enum": {"a": {"name": "A"}}}},
    "allOf": [{"$ref": "#/components/schemas/Base"}, {"type": "object"}], "additionalProperties": false,
    "description": "A resource."})";

void append_numbered(std::string& out, std::string_view pattern, const std::string& number) {
  for (char c : pattern) {
    if (c == '@') out += number;
    else out += c;
  }
}

std::string generate(std::size_t bytes) {
  std::string paths;
  std::string schemas;
  for (int i = 0; paths.size() + schemas.size() < bytes; ++i) {
    std::string n = std::to_string(i);
    if (i > 0) paths += ",", schemas += ",";
    append_numbered(paths, kPathItem, n);
    append_numbered(schemas, kSchema, n);
  }
  return R"({"openapi": "3.1.0", "info": {"title": "Bench", "version": "1"},)"
         "\n\"paths\": {" + paths + "},\n\"components\": {\"schemas\": {" + schemas + "}}}\n";
}

// CPU time of this thread: on a busy machine the wall clock also counts the time others ran.
double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median_of(std::vector<double>& times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  if (argc > 1) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "bench-json-document: cannot read %s\n", argv[1]);
      return 1;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
  } else {
    text = generate(kTargetBytes);
  }
  int rounds = std::max(argc > 2 ? std::atoi(argv[2]) : 10, 1);

  std::vector<double> times;
  std::vector<double> cpu_times;
  for (int round = 0; round < rounds; ++round) {
    double cpu_start = thread_cpu_ms();
    auto start = std::chrono::steady_clock::now();
    auto document = tolvane::openapi::read_document_from_text(text);
    auto stop = std::chrono::steady_clock::now();
    cpu_times.push_back(thread_cpu_ms() - cpu_start);
    if (!document) {
      std::fprintf(stderr, "bench-json-document: %s\n", document.error().text().c_str());
      return 1;
    }
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  double best = *std::min_element(times.begin(), times.end());
  double median = median_of(times);
  double cpu_median = median_of(cpu_times);
  std::printf("%zu bytes: read into the model in %.2f ms median, %.2f ms best (%.0f MB/s); %.2f ms CPU median; "
              "%d rounds\n",
              text.size(), median, best, static_cast<double>(text.size()) / 1e3 / median, cpu_median, rounds);
  return 0;
}
