// Test support for the value-tree readers: JSON text parsed into a JSON value, read by an entry point, and
// the outcome as the compact JSON of the dump (or the error's message).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "openapi/json_text/json_text_reader.h"
#include "openapi/json_text/raw_value.h"
#include "openapi/model/read_test_support.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi::value_testing {

// The JSON value of a JSON text (numbers keep their three forms, objects their order).
inline json::Value json_of(std::string_view text) {
  json_text::JsonTextReader reader(text);
  json_text::JsonTextResult<json::Value> value = json_text::read_raw_value(reader);
  if (!value) {
    ADD_FAILURE() << "not JSON: " << text;
    return json::Value::null();
  }
  return std::move(value).value();
}

// The compact JSON at the dotted `path` of a dump; a path ending in "#keys" gives the keys of the object there,
// in their order.
inline std::string dump_at(const json::Value& dump, std::string_view path) {
  constexpr std::string_view kKeys = "#keys";
  if (path.size() < kKeys.size() || path.substr(path.size() - kKeys.size()) != kKeys)
    return model_testing::member_at(dump, path);
  path.remove_suffix(kKeys.size());
  const json::Value* at = &dump;
  for (std::string_view rest = path; !rest.empty() && at != nullptr;) {
    std::size_t dot = rest.find('.');
    at = at->is_object() ? at->as_object().get(rest.substr(0, dot)) : nullptr;
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  }
  if (at == nullptr || !at->is_object()) return "<no object at " + std::string(path) + ">";
  json::Array keys;
  for (const auto& [key, value] : at->as_object()) keys.push_back(json::Value::text(key));
  return model_testing::compact_json(json::Value::array(std::move(keys)));
}

// Reads the JSON text with `reader`; "error: {message}", or the compact JSON of Kind's dump of the result at
// the dotted `path` (see dump_at).
template <class Kind, class T>
std::string read_with(ReadStatus (*reader)(const json::Value&, T&), std::string_view json,
                      std::string_view path = "") {
  T out{};
  ReadStatus status = reader(json_of(json), out);
  if (status.failed()) {
    EXPECT_FALSE(status.error().has_position()) << status.error().text();
    return "error: " + status.error().message;
  }
  return dump_at(Kind::dump(out), path);
}

// One row of a table: the JSON text, the dotted path into the dump, and the expected compact JSON or
// "error: " with the exact message.
struct ValueCase {
  std::string json;
  std::string path;
  std::string expected;
};

template <class Kind, class T>
void expect_value_reads(ReadStatus (*reader)(const json::Value&, T&), const std::vector<ValueCase>& rows) {
  for (const ValueCase& row : rows)
    EXPECT_EQ(read_with<Kind>(reader, row.json, row.path), row.expected) << row.json << "\npath: " << row.path;
}

}  // namespace tolvane::openapi::value_testing
