// Times the JSON-text cursor: bench-json-text [FILE] [ROUNDS]. A FILE (one JSON document) is repeated inside one
// array up to at least 3 MB; without FILE a generated 3 MB document is read. Each round skips the whole text and
// reads it whole as a raw value.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "openapi/json_text/json_text_reader.h"
#include "openapi/json_text/raw_value.h"

namespace {

namespace jt = tolvane::openapi::json_text;

constexpr std::size_t kTargetBytes = 3'000'000;

// An OpenAPI-shaped document of about `bytes` bytes: many paths with parameters, responses and examples.
std::string generate(std::size_t bytes) {
  std::string out = "{\"openapi\": \"3.1.0\", \"info\": {\"title\": \"Bench\", \"version\": \"1\"}, \"paths\": {";
  for (int i = 0; out.size() < bytes; ++i) {
    std::string n = std::to_string(i);
    if (i > 0) out += ",";
    out += "\n  \"/items/" + n + "/{id}\": {\"get\": {\"operationId\": \"getItem" + n + "\",";
    out += " \"summary\": \"Fetch one \\\"item\\\" \\u00e9\\n\", \"parameters\": [{\"name\": \"id\", \"in\": \"path\",";
    out += " \"required\": true, \"schema\": {\"type\": \"integer\", \"format\": \"int64\", \"minimum\": -1.5e3}}],";
    out += " \"responses\": {\"200\": {\"description\": \"The item.\", \"content\": {\"application/json\":";
    out += " {\"schema\": {\"$ref\": \"#/components/schemas/Item" + n + "\"},";
    out += " \"example\": [1, 2.5, true, null, {\"a\": \"b\"}, 18446744073709551615]}}}}}}";
  }
  out += "}}";
  return out;
}

std::string repeat_to_size(const std::string& document) {
  std::string out = "[";
  do {
    if (out.size() > 1) out += ",\n";
    out += document;
  } while (out.size() < kTargetBytes);
  out += "]";
  return out;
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
      std::fprintf(stderr, "bench-json-text: cannot read %s\n", argv[1]);
      return 1;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = repeat_to_size(buffer.str());
  } else {
    text = generate(kTargetBytes);
  }
  int rounds = std::max(argc > 2 ? std::atoi(argv[2]) : 10, 1);

  std::vector<double> skip_times;
  std::vector<double> raw_times;
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    jt::JsonTextReader skipper(text);
    jt::JsonTextStatus skipped = skipper.skip_value();
    if (skipped) skipped = skipper.finish();
    auto middle = std::chrono::steady_clock::now();
    jt::JsonTextReader reader(text);
    auto value = jt::read_raw_value(reader);
    jt::JsonTextStatus finished = value ? reader.finish() : jt::JsonTextStatus();
    auto stop = std::chrono::steady_clock::now();
    if (!skipped || !value || !finished) {
      std::fprintf(stderr, "bench-json-text: %s\n",
                   !skipped ? skipped.error().text().c_str()
                            : (!value ? value.error().text().c_str() : finished.error().text().c_str()));
      return 1;
    }
    skip_times.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
    raw_times.push_back(std::chrono::duration<double, std::milli>(stop - middle).count());
  }
  double skip_ms = median_of(skip_times);
  double raw_ms = median_of(raw_times);
  std::printf("%zu bytes: skip median %.2f ms (%.0f MB/s), raw value median %.2f ms (%.0f MB/s)\n", text.size(),
              skip_ms, static_cast<double>(text.size()) / 1e3 / skip_ms, raw_ms,
              static_cast<double>(text.size()) / 1e3 / raw_ms);
  return 0;
}
