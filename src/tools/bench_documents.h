// What the benchmark programs share: the generated YAML and JSON documents they read, reading a given file
// whole, the thread's CPU clock and the median of timings.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::tools {

// The size of the generated documents.
inline constexpr std::size_t kYamlDocumentBytes = 3 * 1024 * 1024;
inline constexpr std::size_t kJsonDocumentBytes = 3'000'000;

// A YAML document shaped like a large API, of about `target_bytes`: root extension values, paths with
// operations, parameters and responses, and component schemas with properties and compositions.
inline std::string generated_yaml_document(std::size_t target_bytes) {
  std::string out = "openapi: 3.1.0\ninfo:\n  title: Generated API\n  version: 1.0.0\n";
  out += "x-tolvane-sdk-variables:\n";
  for (int i = 0; i < 200; ++i) {
    out += "  var" + std::to_string(i) + ": {default: " + std::to_string(i) + ", tags: [a, b, c]}\n";
  }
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

namespace detail {

// One path item and one component schema of the generated JSON document; '@' stands for the item's number.
inline constexpr std::string_view kJsonPathItem = R"(
  "/resources@/{id}": {
    "parameters": [{"name": "id", "in": "path", "required": true, "schema": {"type": "string", "format": "uuid"}}],
    "get": {"operationId": "getResource@", "tags": ["resources"], "summary": "Fetch one \"resource\" \u00e9",
      "x-tolvane-sdk-group-name": ["resources", "admin"], "x-vorn-pagination": {"cursor": "after"},
      "parameters": [{"name": "limit", "in": "query", "schema": {"type": "integer", "minimum": 1}, "example": 10}],
      "responses": {"200": {"description": "OK", "content": {"application/json": {
        "schema": {"$ref": "#/components/schemas/Resource@"}, "example": {"id": "a", "n": 2.5, "tags": [true, null]}}}},
        "x-extra": {"description": "skipped"}}}})";
inline constexpr std::string_view kJsonSchema = R"(
  "Resource@": {"type": ["object", "null"], "required": ["id", "name"], "properties": {
    "id": {"type": "string", "format": "uuid"}, "name": {"type": "string", "maxLength": 64},
    "count": {"type": "integer", "minimum": 0}, "tags": {"type": "array", "items": {"type": "string"}},
    "kind": {"enum": ["a", "b"], "x-tolvane-enum": {"a": {"name": "A"}}}},
    "allOf": [{"$ref": "#/components/schemas/Base"}, {"type": "object"}], "additionalProperties": false,
    "description": "A resource."})";

inline void append_numbered(std::string& out, std::string_view pattern, const std::string& number) {
  for (char c : pattern) {
    if (c == '@') out += number;
    else out += c;
  }
}

}  // namespace detail

// A JSON document of about `target_bytes`: paths with operations, parameters, responses, examples and
// extensions (text escapes included), and component schemas with properties, compositions and extensions.
inline std::string generated_json_document(std::size_t target_bytes) {
  std::string paths;
  std::string schemas;
  for (int i = 0; paths.size() + schemas.size() < target_bytes; ++i) {
    std::string n = std::to_string(i);
    if (i > 0) paths += ",", schemas += ",";
    detail::append_numbered(paths, detail::kJsonPathItem, n);
    detail::append_numbered(schemas, detail::kJsonSchema, n);
  }
  return R"({"openapi": "3.1.0", "info": {"title": "Bench", "version": "1"},)"
         "\n\"paths\": {" + paths + "},\n\"components\": {\"schemas\": {" + schemas + "}}}\n";
}

// The whole content of a file, or none when it cannot be read.
inline std::optional<std::string> read_whole_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// CPU time of this thread: on a busy machine the wall clock also counts the time others ran.
inline double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The median of a non-empty list of timings (the list is sorted).
inline double median_of(std::vector<double>& times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace tolvane::tools
