// The type a schema lowers to, made optional where null is admitted.
#include "ir/types/nullable_schema_type.h"

#include <string>
#include <utility>
#include <variant>

#include "ir/types/schema_type.h"
#include "openapi/query/ref_chain_nullness.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

using openapi::Schema;

// Considers only the schema's own null; a reference is not followed for it, unlike in
// lower_with_nullable.
TypeRef lower_nullable_schema(const Schema& schema) {
  TypeRef type = lower_schema_type(schema);
  return schema_is_nullable(schema) ? make_optional(std::move(type)) : type;
}

TypeRef lower_with_nullable(const Schema& schema, const ComponentSchemas& component_schemas,
                            openapi::RefChainMemo* chains) {
  TypeRef type = lower_schema_type(schema);
  if (schema_or_ref_chain_nullable(schema, component_schemas, chains)) {
    return make_optional(std::move(type));
  }
  return type;
}

TypeRef lower_optional_via_refs(const ComponentSchemas* component_schemas, const Schema& schema,
                                openapi::RefChainMemo* chains) {
  if (component_schemas == nullptr) return lower_schema_type(schema);
  return lower_with_nullable(schema, *component_schemas, chains);
}

TypeRef named_or_optional(const Schema& schema, std::string_view reference) {
  TypeRef type = TypeRef::named(openapi::schema_ref_type_name(reference));
  return schema_is_nullable(schema) ? make_optional(std::move(type)) : type;
}

// A map of maps of integers becomes a dictionary of optional dictionaries of optional integers:
// each call makes its value type optional and recurses while the value is itself an inline open
// map.
TypeRef lower_map_value(const Schema& schema) {
  TypeRef type = lower_schema_type(schema);
  const Schema* value = additional_schema(schema);
  DictType* dict = type.get_if<DictType>();
  // A schema that does not lower directly to a dictionary, or has no schema for its values, keeps
  // its plain lowered type.
  if (dict == nullptr || value == nullptr) return type;
  const bool nested_map =
      !value->reference && !has_properties(*value) && object_like(*value) && additional_open(*value);
  TypeRef value_type = nested_map ? make_optional(lower_map_value(*value)) : make_optional(*dict->value);
  return TypeRef::dict(*dict->key, std::move(value_type));
}

TypeRef lower_open_map_without_null(const Schema& schema) {
  const Schema* value = additional_schema(schema);
  // Only maps whose values lower to Any have their null removed; other schemas are lowered as they
  // stand.
  if (value == nullptr || !lower_schema_type(*value).is_primitive(PrimitiveKind::Any)) return lower_schema_type(schema);
  Schema copy = schema;
  // Null can be stated in two ways, so both are cleared on the copy: the `nullable` flag, and the
  // null entry of a type list, which turns object and null into object alone.
  copy.nullable = std::nullopt;
  if (copy.ty) {
    if (auto* list = std::get_if<openapi::kTypeFieldMultiple>(&*copy.ty)) {
      std::erase(*list, std::string("null"));
    }
  }
  return lower_schema_type(copy);
}

}  // namespace tolvane::ir
