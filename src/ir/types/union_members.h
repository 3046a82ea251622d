// The members of component-level compositions as types, creating the definitions inline members need; the
// items of inline arrays and the values of inline maps.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// One member; `members` is the whole composition, `position` the member's index in it.
TypeRef lower_union_member(LoweringState& state, std::string_view parent_name, std::size_t position,
                           const openapi::Schema& member, std::span<const openapi::Schema> members);
// Every member in order, positions counted from the first position.
std::vector<TypeRef> lower_union_members(LoweringState& state, std::string_view parent_name,
                                         std::span<const openapi::Schema> members, std::size_t first_position = 0);
// Appends the member types of the remaining members that are not typed only "null".
void extend_union_members(LoweringState& state, std::string_view parent_name,
                          std::span<const openapi::Schema> remaining, std::size_t first_position,
                          std::span<const openapi::Schema> members, std::vector<TypeRef>& types);
// A member with properties and a composition of its own: a discriminated union, one collapsed type or a
// union alias under the member's variant name.
TypeRef lower_inline_union_member(LoweringState& state, std::string_view parent_name, std::size_t position,
                                  const openapi::Schema& member, std::span<const openapi::Schema> members,
                                  std::span<const openapi::Schema> composition);
// The one type the members collapse into; none for a union alias.
std::optional<TypeRef> collapse_single_type(std::span<const openapi::Schema> member_schemas,
                                            const std::vector<TypeRef>& types);
// A map whose inline value needs a definition of its own ("{}Value").
std::optional<TypeRef> lower_map_member(LoweringState& state, std::string_view name, const openapi::Schema& schema);
// List of the item type, items named "{}Item" of the name (nested arrays add one "Item" per level).
std::optional<TypeRef> lower_array_items(LoweringState& state, std::string_view name, const openapi::Schema& schema);
// lower_union_member of the members not typed only "null", each at its position.
std::vector<TypeRef> lower_property_union_members(LoweringState& state, std::string_view parent_name,
                                                  std::span<const openapi::Schema> composition);
// The lowered type of every anyOf member, in order.
std::vector<TypeRef> lower_type_list_members(const openapi::Schema& schema);
// A string, number, integer or boolean without reference, values or composition.
bool is_plain_primitive_schema(const openapi::Schema& schema);
TypeRef string_dict(TypeRef value);
TypeRef optional_string_dict(TypeRef value);

}  // namespace tolvane::ir
