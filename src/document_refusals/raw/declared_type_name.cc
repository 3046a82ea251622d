// The type name a raw schema declares for itself.
#include "document_refusals/raw/declared_type_name.h"

#include <utility>

#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/schema_members.h"
#include "naming/words.h"
#include "openapi/model/extension_pair.h"

namespace tolvane::document_refusals {

// Finds the name a schema gives itself through its two extension members and turns it into a
// component key or a type name. The text is chosen first, then its `/` and `~` are replaced, and
// the casing comes last. The collection of renamed components stops at the key, before the casing.
std::optional<std::string> declared_type_name(const json::Value* tolvane_member, const json::Value* vorn_member) {
  // A blank first name does not hide the second: the loop goes on to it.
  for (const json::Value* name_member : {tolvane_member, vorn_member}) {
    const std::string* name = as_text(name_member);
    if (name != nullptr && !openapi::is_blank(*name)) return *name;
  }
  return std::nullopt;
}

std::optional<std::string> declared_type_name(const json::Value& schema) {
  if (!schema.is_object()) return std::nullopt;
  return declared_type_name(member(schema, "x-tolvane-type-name"), member(schema, "x-vorn-type-name"));
}

std::string declared_component_key(std::string_view declared) {
  std::string key(declared);
  for (char& c : key) {
    if (c == '/' || c == '~') c = ' ';
  }
  return key;
}

std::optional<std::string> declared_type_name_given(const json::Value& schema) {
  const std::optional<std::string> declared = declared_type_name(schema);
  if (!declared) return std::nullopt;
  return naming::pascal_case(declared_component_key(*declared));
}

std::string component_type_name(std::string_view key, const json::Value& schema) {
  std::optional<std::string> given = declared_type_name_given(schema);
  return given ? std::move(*given) : naming::pascal_case(key);
}

RenamedComponents renamed_components(const json::Value& document) {
  RenamedComponents renamed;
  const json::Object* schemas = component_schemas(document);
  if (schemas == nullptr) return renamed;
  for (const auto& [key, schema] : *schemas) {
    if (!schema.is_object()) continue;
    const std::string* tolvane = as_text(member(schema, "x-tolvane-type-name"));
    // The same test as in `declared_type_name`, so that the extension reported is the one whose
    // text was taken.
    const bool from_tolvane = tolvane != nullptr && !openapi::is_blank(*tolvane);
    const std::optional<std::string> declared = declared_type_name(schema);
    if (!declared) continue;
    std::string given = declared_component_key(*declared);
    // A component `Pet` that declares `Pet` is renamed to nothing new and is left out.
    if (given == key) continue;
    const char* extension = from_tolvane ? "x-tolvane-type-name" : "x-vorn-type-name";
    // When two components declare the same key, the first in the order of `schemas` stays.
    renamed.try_emplace(std::move(given), RenamedComponent{key, extension, *declared});
  }
  return renamed;
}

}  // namespace tolvane::document_refusals
