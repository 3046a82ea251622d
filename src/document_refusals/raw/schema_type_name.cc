// The type name of a raw schema's "type" member.
#include "document_refusals/raw/schema_type_name.h"

#include "document_refusals/raw/raw_values.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::document_refusals {

// Checks an array of types in full before taking a name from it, so one entry that is no text
// leaves the result present but unreadable and nameless. The array "null", "string" gives
// "string"; an empty array, or one holding only "null", is readable without a name.
SchemaTypeName schema_type_name(const json::Value& schema) {
  SchemaTypeName result;
  const json::Value* type = member(schema, "type");
  if (type == nullptr) return result;
  result.present = true;
  // A lone "null" is kept as the name, unlike a "null" inside an array.
  if (type->is_text()) {
    result.readable = true;
    result.name = type->as_text();
    return result;
  }
  if (!type->is_array()) return result;
  for (const json::Value& item : type->as_array()) {
    if (!item.is_text()) return result;
  }
  result.readable = true;
  for (const json::Value& item : type->as_array()) {
    if (item.as_text() != "null") {
      result.name = item.as_text();
      break;
    }
  }
  return result;
}

bool is_known_type_but_object(std::string_view name) {
  return name == "null" || name == "array" || openapi::is_primitive_type_word(name);
}

}  // namespace tolvane::document_refusals
