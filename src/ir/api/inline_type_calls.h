// The inline type lowering that endpoint lowering calls: operation-level objects, unions and members, with
// the definitions they create appended to the endpoint's context.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// False while the recursive inline type lowering is not built: its calls below then create no definitions
// and give empty member lists, and dump-lowered says so.
bool inline_type_lowering_built();

std::string union_variant_name(std::string_view parent_name, std::size_t position,
                               const openapi::SchemaMap& properties, std::span<const openapi::Schema> members);
TypeRef lower_union_variant(OperationLoweringContext& context, std::string_view parent_name, std::size_t position,
                            const openapi::Schema& member, std::span<const openapi::Schema> members);
// first_position defaults to 0, so a caller that passes the whole list can leave it out.
std::vector<TypeRef> lower_variant_list(OperationLoweringContext& context, std::string_view parent_name,
                                        std::span<const openapi::Schema> members, std::size_t first_position = 0);
// An empty result is ambiguous while lowering is not built: it can stand for a list with no
// variants or for one that was not lowered, and inline_type_lowering_built() tells which.
std::vector<TypeRef> lower_variants_without_null(OperationLoweringContext& context, std::string_view parent_name,
                                                 std::span<const openapi::Schema> members, bool skip_nulls);
// Returns nothing, so whatever it creates reaches the caller through the context alone.
void lower_inline_object(OperationLoweringContext& context, std::string_view type_name,
                         const openapi::Schema& schema, std::optional<std::string> docstring);
void lower_inline_object_documented(OperationLoweringContext& context, std::string_view type_name,
                                    const openapi::Schema& schema);
// An empty result means no type was given, which a caller must handle apart from a type that is
// Any.
std::optional<TypeRef> lower_scoped_union(OperationLoweringContext& context, std::string_view type_name,
                                          const openapi::Schema& schema, std::optional<std::string> docstring);
TypeRef lower_all_of_member(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                            const openapi::Schema& schema);
std::optional<TypeRef> lower_scoped_schema(OperationLoweringContext& context, std::string_view type_name,
                                           const openapi::Schema& schema);
std::vector<TypeRef> lower_non_null_variants(OperationLoweringContext& context, std::string_view parent_name,
                                             std::span<const openapi::Schema> composition);

std::optional<std::string> example_literal(const openapi::Schema& schema);
std::optional<std::string> example_literal_unless_map(const openapi::Schema& schema);
bool is_closed_empty_object(const openapi::Schema& schema);
// The pair holds plain pointers that own nothing, so the schemas they point at must outlive every
// use of the result.
std::optional<std::pair<const openapi::Schema*, const openapi::Schema*>> all_of_string_enum_ref(
    const openapi::Schema& schema, const ComponentSchemas& component_schemas);

// Both strings are owned copies, so the record stays valid after the schema it was read from is
// gone.
struct RefWithDescription {
  std::string reference;
  std::optional<std::string> description;
};
std::optional<RefWithDescription> all_of_ref_with_description(const openapi::Schema& schema);

}  // namespace tolvane::ir
