// The type name of a raw schema's "type" member, as the schema refusals read it.
#pragma once

#include <optional>
#include <string_view>

#include "json/value.h"

namespace tolvane::document_refusals {

struct SchemaTypeName {
  bool present = false;   // the schema has a "type" member
  bool readable = false;  // it is a text or an array of texts
  std::optional<std::string_view> name;  // the text, or the first text of the array that is not "null"
};

SchemaTypeName schema_type_name(const json::Value& schema);

// "null", "array", "string", "number", "integer" or "boolean": a type the refusals know that is not "object".
// Unlike the lowering's question (is_container_type_word), "array" counts and an unknown word does not.
bool is_known_type_but_object(std::string_view name);

}  // namespace tolvane::document_refusals
