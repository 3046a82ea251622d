// Test support for the readers over JSON text: read a text as the document or as one record, and look at the
// canonical dump of the result (or at the error, with its position).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "openapi/model/read_test_support.h"
#include "openapi/read/json_text_document.h"

namespace tolvane::openapi::json_text_testing {

// The compact JSON of the dump at a dotted path, or "error: " and the error's text with its position.
template <Record R>
std::string read_text_as(std::string_view json, std::string_view path = "") {
  R record{};
  json_text::JsonTextStatus status = read_record_from_text(json, record);
  if (!status) return "error: " + status.error().text();
  return model_testing::member_at(dump_record(record), path);
}

inline std::string read_document(std::string_view json, std::string_view path = "") {
  json_text::JsonTextResult<OpenApi> document = read_document_from_text(json);
  if (!document) return "error: " + document.error().text();
  return model_testing::member_at(dump_record(*document), path);
}

// One row of a table: the JSON text, the dotted path into the dump, and the compact JSON expected there (or
// "error: " with the message and its position).
struct JsonCase {
  std::string json;
  std::string path;
  std::string expected;
};

template <Record R>
void expect_text_reads(const std::vector<JsonCase>& rows) {
  for (const JsonCase& row : rows)
    EXPECT_EQ(read_text_as<R>(row.json, row.path), row.expected) << "json: " << row.json << "\npath: " << row.path;
}

inline void expect_document_reads(const std::vector<JsonCase>& rows) {
  for (const JsonCase& row : rows)
    EXPECT_EQ(read_document(row.json, row.path), row.expected) << "json: " << row.json << "\npath: " << row.path;
}

}  // namespace tolvane::openapi::json_text_testing
