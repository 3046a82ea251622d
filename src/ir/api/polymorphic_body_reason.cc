// Why a JSON request body that is a polymorphic base is not sent.
#include "ir/api/polymorphic_body_reason.h"

#include <string_view>

#include "openapi/query/media_types.h"
#include "openapi/query/reference_text.h"

namespace tolvane::ir {

// Builds the text that explains an unsent polymorphic body. It takes the first JSON entry that has
// a schema, follows a reference to its component, and answers only if that schema has a
// discriminator with a non-empty mapping and neither oneOf nor anyOf.
std::optional<std::string> polymorphic_body_reason(const openapi::OpenApi& document,
                                                   const openapi::RequestBody& body) {
  const openapi::Schema* schema = nullptr;
  for (const auto& [key, entry] : body.content) {
    if (openapi::is_json_media_type(key) && entry.schema) {
      schema = entry.schema.get();
      break;
    }
  }
  if (schema == nullptr) return std::nullopt;
  std::string written = "its JSON request body schema";
  if (schema->reference) {
    const std::optional<std::string_view> name = openapi::component_schema_ref_name(*schema->reference);
    const openapi::Schema* component = name ? document.components.schemas.get(*name) : nullptr;
    // A reference that does not name a component schema, or names one that is not there, gives no
    // reason.
    if (component == nullptr) return std::nullopt;
    written += " `" + *schema->reference + "`";
    schema = component;
  }
  if (!schema->discriminator || schema->discriminator->mapping.empty() || schema->one_of || schema->any_of) {
    return std::nullopt;
  }
  std::string members;
  for (const auto& [value, reference] : schema->discriminator->mapping) {
    // A mapping value `cat` with reference `#/components/schemas/Cat` adds `{$ref:
    // '#/components/schemas/Cat'}`; the value itself is not printed, and entries follow the
    // mapping's order.
    if (!members.empty()) members += ", ";
    members += "{$ref: '" + reference + "'}";
  }
  return written + " is an object whose discriminator `" + schema->discriminator->property_name +
         "` maps its values to other schemas (a polymorphic base), which the SDK cannot send as one type; write "
         "the body's schema as a oneOf of them beside that discriminator, `oneOf: [" + members +
         "]` with `discriminator: {propertyName: " + schema->discriminator->property_name + ", mapping: ...}`";
}

}  // namespace tolvane::ir
