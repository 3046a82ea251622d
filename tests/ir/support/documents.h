// Schemas and documents written as YAML in tests of lowering.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "document_refusals/raw/document_value.h"
#include "openapi/load/document_readers.h"
#include "openapi/model/open_api.h"
#include "openapi/read/schema_value_readers.h"

namespace tolvane::ir::testing {

inline openapi::Schema schema(std::string_view yaml) {
  base::Result<json::Value, openapi::ReadError> value = document_refusals::parse_document_value(yaml);
  // `ADD_FAILURE` records the failure and goes on; gtest's `ASSERT_` macros cannot be used in a
  // function that returns a value.
  if (!value) ADD_FAILURE() << value.error().text();
  openapi::Schema out;
  // Testing `value` first keeps a failed parse from being dereferenced; the caller then gets a
  // default schema.
  if (value && openapi::read_maybe_schema_from_value(*value, out).failed()) ADD_FAILURE() << yaml;
  return out;
}

// The document as read, without normalisation.
inline openapi::OpenApi document(std::string_view yaml) {
  base::Result<openapi::OpenApi, openapi::ReadError> read = openapi::read_openapi_yaml(yaml);
  if (!read) {
    ADD_FAILURE() << read.error().text() << "\n" << yaml;
    // The test goes on with an empty document, so further failures may follow from this one.
    return openapi::OpenApi{};
  }
  return std::move(read).value();
}

}  // namespace tolvane::ir::testing
