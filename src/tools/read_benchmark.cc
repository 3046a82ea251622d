// Times composing and reading a large YAML document (a generated one of about 3 MB, or the file given).
// Usage: read-benchmark [FILE] [--repeat N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "openapi/read/document_reader.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace {

// A document shaped like a large API: paths with operations, component schemas with properties and
// compositions, and raw extension values.
std::string generate_document(std::size_t target_bytes) {
  std::string out = "openapi: 3.1.0\ninfo:\n  title: Generated API\n  version: 1.0.0\n";
  out += "x-tolvane-sdk-variables:\n";
  for (int i = 0; i < 200; ++i) out += "  var" + std::to_string(i) + ": {default: " + std::to_string(i) + ", tags: [a, b, c]}\n";
  std::string paths = "paths:\n";
  std::string schemas = "components:\n  schemas:\n";
  for (int i = 0; out.size() + paths.size() + schemas.size() < target_bytes; ++i) {
    std::string n = std::to_string(i);
    paths += "  /resources" + n + "/{id}:\n    get:\n      operationId: getResource" + n +
             "\n      parameters:\n        - {name: id, in: path, required: true, schema: {type: string}}\n"
             "      responses:\n        '200':\n          description: OK\n          content:\n"
             "            application/json:\n              schema: {$ref: '#/components/schemas/Resource" + n +
             "'}\n";
    schemas += "    Resource" + n + ":\n      type: object\n      required: [id, name]\n      properties:\n"
               "        id: {type: string, format: uuid}\n        name: {type: string, maxLength: 64}\n"
               "        count: {type: integer, minimum: 0}\n        tags: {type: array, items: {type: string}}\n"
               "      allOf:\n        - {$ref: '#/components/schemas/Base'}\n        - type: [object, 'null']\n";
  }
  return out + paths + schemas;
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  int repeat = 5;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--repeat" && i + 1 < argc) {
      repeat = std::atoi(argv[++i]);
    } else {
      std::ifstream file(arg, std::ios::binary);
      if (!file) {
        std::fprintf(stderr, "read-benchmark: cannot read %s\n", arg.c_str());
        return 1;
      }
      std::ostringstream buffer;
      buffer << file.rdbuf();
      text = buffer.str();
    }
  }
  if (text.empty()) text = generate_document(3 * 1024 * 1024);

  double best_compose = 1e9, best_read = 1e9;
  for (int r = 0; r < repeat; ++r) {
    auto start = std::chrono::steady_clock::now();
    tolvane::yaml::Result<tolvane::yaml::Document> document = tolvane::yaml::compose(text);
    double compose_ms = milliseconds_since(start);
    if (!document) {
      std::fprintf(stderr, "read-benchmark: %s\n", tolvane::yaml::describe(document.error()).c_str());
      return 1;
    }
    start = std::chrono::steady_clock::now();
    tolvane::openapi::OpenApi model;
    tolvane::openapi::ReadStatus status = tolvane::openapi::read_document_from_yaml(document->root(), model);
    double read_ms = milliseconds_since(start);
    if (status.failed()) {
      std::fprintf(stderr, "read-benchmark: %s\n", status.error().text().c_str());
      return 1;
    }
    best_compose = std::min(best_compose, compose_ms);
    best_read = std::min(best_read, read_ms);
  }
  std::printf("%zu bytes: compose %.1f ms, read %.1f ms, total %.1f ms (best of %d)\n", text.size(), best_compose,
              best_read, best_compose + best_read, repeat);
  return 0;
}
