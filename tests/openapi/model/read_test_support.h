// Test support for the document readers: read a YAML text as one record or field kind, and look at the
// canonical dump of the result (or the error) as compact JSON.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "openapi/model/canonical_dump.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace tolvane::openapi::model_testing {

namespace detail {

inline void write_compact(const json::Value& value, std::string& out) {
  switch (value.kind()) {
    case json::ValueKind::Array: {
      out.push_back('[');
      bool first = true;
      for (const json::Value& item : value.as_array()) {
        if (!first) out.push_back(',');
        first = false;
        write_compact(item, out);
      }
      out.push_back(']');
      return;
    }
    case json::ValueKind::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : value.as_object()) {
        if (!first) out.push_back(',');
        first = false;
        write_compact(json::Value::text(key), out);
        out.push_back(':');
        write_compact(member, out);
      }
      out.push_back('}');
      return;
    }
    default: {
      // Scalars are written as the canonical dump writes them, without its final line feed.
      std::string text = canonical_dump_text(value);
      text.pop_back();
      out += text;
      return;
    }
  }
}

}  // namespace detail

// Compact JSON: no blanks, members in their order.
inline std::string compact_json(const json::Value& value) {
  std::string out;
  detail::write_compact(value, out);
  return out;
}

// The member at a dotted path ("get.responses.200"); an empty path is the value itself.
inline std::string member_at(const json::Value& value, std::string_view path) {
  const json::Value* at = &value;
  while (!path.empty()) {
    std::size_t dot = path.find('.');
    std::string_view name = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    const json::Value* next = nullptr;
    if (at->is_object()) {
      next = at->as_object().get(name);
    } else if (at->is_array()) {
      std::size_t index = std::stoul(std::string(name));
      if (index < at->as_array().size()) next = &at->as_array()[index];
    }
    if (next == nullptr) return "<no member " + std::string(name) + ">";
    at = next;
  }
  return compact_json(*at);
}

// What a read gave: the compact JSON of the dump at `path`, or "error: " and the message (position left out).
template <class Kind>
std::string read_kind(std::string_view yaml, std::string_view path = "") {
  yaml::Result<yaml::Document> document = yaml::compose(yaml);
  if (!document) return "error: " + document.error().message;
  YamlSource source;
  typename Kind::value_type value{};
  ReadStatus status = Kind::read(source, document->root(), value);
  if (status.failed()) return "error: " + status.error().message;
  return member_at(Kind::dump(value), path);
}

template <Record R>
std::string read_as(std::string_view yaml, std::string_view path = "") {
  return read_kind<RecordOf<R>>(yaml, path);
}

// One row of a reading table: the YAML text, the dotted path into the dump, and what is expected there
// (compact JSON, "error: " with the exact message, or "error:*" for any error of the YAML reader's own
// wording).
struct ReadCase {
  std::string yaml;
  std::string path;
  std::string expected;
};

inline void expect_read(const std::string& actual, const ReadCase& row) {
  if (row.expected == "error:*") {
    EXPECT_EQ(actual.rfind("error: ", 0), 0u) << "yaml:\n" << row.yaml << "\npath: " << row.path << "\ngot: " << actual;
    return;
  }
  EXPECT_EQ(actual, row.expected) << "yaml:\n" << row.yaml << "\npath: " << row.path;
}

template <Record R>
void expect_reads(const std::vector<ReadCase>& rows) {
  for (const ReadCase& row : rows) expect_read(read_as<R>(row.yaml, row.path), row);
}

template <class Kind>
void expect_kind_reads(const std::vector<ReadCase>& rows) {
  for (const ReadCase& row : rows) expect_read(read_kind<Kind>(row.yaml, row.path), row);
}

}  // namespace tolvane::openapi::model_testing
