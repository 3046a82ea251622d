// Shape tests on schemas that the lowering steps share, and small helpers over type lists.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/types/type_definition.h"
#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The type is the single word "null" and nothing but descriptive keys is given.
bool is_null_only_schema(const openapi::Schema& schema);
// Object-like, no properties, additionalProperties true or a schema.
bool is_map_schema(const openapi::Schema& schema);
// Typed object, or untyped with properties or any additionalProperties.
bool is_object_schema(const openapi::Schema& schema);
// Typed object with no reference, properties, allOf or additionalProperties.
bool is_bare_object_schema(const openapi::Schema& schema);
// What a schema that says nothing may still hold, from least to most. Each allows a description, examples
// and the like; a single type word, even "null", is a constraint.
// No reference, type (but a list of only "null"), composition, values, listed properties,
// additionalProperties or items: any value fits. An empty `properties: {}` may be there.
bool constrains_nothing(const openapi::Schema& schema);
// constrains_nothing, and no `properties` key at all.
bool constrains_nothing_without_properties_key(const openapi::Schema& schema);
// constrains_nothing_without_properties_key, and no description, title, required names or nullable mark
// either.
bool is_blank_schema(const openapi::Schema& schema);
bool is_integer_enum(const openapi::Schema& schema);
// A map, or without properties a oneOf or anyOf.
bool free_form_object_kind(const openapi::Schema& schema);
// Some schema is typed only "null".
bool has_null_variant(std::span<const openapi::Schema> schemas);
// The list when it is not empty and every schema is an inline object with properties.
std::optional<std::span<const openapi::Schema>> all_plain_objects(std::span<const openapi::Schema> schemas);

// The only member of the anyOf (else oneOf) that is not typed "null", when there are two or more members,
// it has no composition of its own and is no string enum.
const openapi::Schema* sole_non_null_variant(const openapi::Schema& schema);

// Named of the reference's type name, made optional when the schema admits null.
TypeRef named_or_optional(const openapi::Schema& schema, std::string_view reference);

// The primitive of a scalar schema and whether its format is a known one; none for other schemas.
std::optional<std::pair<PrimitiveKind, bool>> scalar_parameter_kind(const openapi::Schema& schema);

// The object schema at the end of a chain of references, or the schema itself; see the definition.
const openapi::Schema& resolve_ref_chain(const openapi::Schema& schema, const ComponentSchemas* component_schemas,
                                         const std::vector<TypeDefinition>& definitions);

// Follows references through the component schemas; true when one reached declares null. The starting schema
// itself is not tested; a repeated or unresolved reference ends the walk.
bool ref_chain_is_nullable(const openapi::Schema& schema, const ComponentSchemas& component_schemas);

// While one lives, `ref_chain_is_nullable` over these component schemas remembers its answer per component, so
// a chain of n aliases costs n steps rather than n^2. The schemas must not change while it lives. An inner scope
// hides an outer one until it ends; the walk over other component schemas is unaffected.
class RefChainMemoScope {
 public:
  explicit RefChainMemoScope(const ComponentSchemas& component_schemas);
  ~RefChainMemoScope();
  RefChainMemoScope(const RefChainMemoScope&) = delete;
  RefChainMemoScope& operator=(const RefChainMemoScope&) = delete;

 private:
  void* previous_;
};

// Each type stays only when no equal type follows it: [A, B, A] gives [B, A].
std::vector<TypeRef> dedup_types(std::vector<TypeRef> types);

}  // namespace tolvane::ir
