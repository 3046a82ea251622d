// Test helpers: schemas read from YAML text, directly or through buffered content, and JSON values written
// as YAML flow text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/value.h"
#include "openapi/model/schema.h"
#include "openapi/model/schema_debug.h"
#include "openapi/read/buffered_node.h"
#include "openapi/read/schema_reader.h"
#include "openapi/read/read_test_support.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace tolvane::openapi::testing {

// The outcome of one read: the schema, or the error message (without its position).
struct SchemaRead {
  bool ok = false;
  Schema schema;
  std::string error;
};

// Reads the document's root node as a schema, as a component schema is read.
inline SchemaRead read_yaml_schema(std::string_view text) {
  yaml::Document doc = compose_or_die(text);
  SchemaRead out;
  ReadStatus status = read_schema(doc.root(), out.schema);
  out.ok = !status.failed();
  if (!out.ok) out.error = status.error().message;
  return out;
}

inline Schema yaml_schema(std::string_view text) {
  SchemaRead read = read_yaml_schema(text);
  EXPECT_TRUE(read.ok) << read.error << "\n" << text;
  return read.schema;
}

inline std::string yaml_schema_error(std::string_view text) {
  SchemaRead read = read_yaml_schema(text);
  EXPECT_FALSE(read.ok) << "read without error: " << text;
  return read.error;
}

// The root node copied into buffered content, as the YAML reader copies the value of an untagged form.
inline BufferedNode buffered(std::string_view text) {
  yaml::Document doc = compose_or_die(text);
  YamlSource source;
  Captured captured;
  ReadStatus status = source.capture(doc.root(), captured);
  EXPECT_FALSE(status.failed()) << status.error().message;
  return captured.owned;
}

inline SchemaRead read_content_schema(std::string_view text) {
  SchemaRead out;
  ReadStatus status = read_schema_from_content(buffered(text), out.schema);
  out.ok = !status.failed();
  if (!out.ok) out.error = status.error().message;
  return out;
}

// A JSON value written as YAML text (plain scalars typed as the YAML reader types them).
inline json::Value json_of(std::string_view text) {
  yaml::Document doc = compose_or_die(text);
  YamlSource source;
  json::Value value;
  ReadStatus status = source.read_raw(doc.root(), value);
  EXPECT_FALSE(status.failed()) << status.error().message;
  return value;
}

}  // namespace tolvane::openapi::testing
