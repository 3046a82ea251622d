// Unions told apart by one discriminant property: the discriminant, the variants and their fields.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ir/types/discriminated_union.h"
#include "ir/types/lowering_state.h"
#include "json/ordered_map.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The union of a oneOf/anyOf (or of a discriminator mapping alone); none when the members cannot be told
// apart. Variant models created before a failure was found stay in the state. The caller appends the union.
std::optional<DiscriminatedUnion> build_discriminated_union(LoweringState& state, std::string_view name,
                                                            std::string_view module_name,
                                                            const openapi::Schema& schema,
                                                            std::optional<std::string> docstring);

// The property whose constant string value tells the members of a discriminated composition apart.
std::optional<std::string> infer_discriminant_property(const openapi::Schema& schema,
                                                       const ComponentSchemas* component_schemas, bool loose_enums);

// The one string enum value, else a string example.
std::optional<std::string> single_string_value(const openapi::Schema& schema);

bool is_special_discriminant_value(std::string_view value);

// A variant target's fields without the discriminant: inline allOf members, own properties, referenced
// allOf members. Defines the inline type of a property that the target's model leaves out for another union.
std::vector<ModelField> variant_fields(LoweringState& state, const openapi::Schema& target,
                                       std::string_view discriminant, std::string_view type_name);

// The union of a discriminator mapping without oneOf and anyOf; records the discriminant for the name.
std::optional<DiscriminatedUnion> build_mapped_discriminated_union(LoweringState& state, std::string_view name,
                                                                   std::string_view module_name,
                                                                   const openapi::Schema& schema,
                                                                   std::optional<std::string> docstring);

// One value-wrapping variant per mapping entry.
std::vector<DiscriminatedVariant> value_wrapper_variants(std::string_view union_name,
                                                         const json::OrderedMap<std::string, std::string>& mapping,
                                                         const std::optional<std::string>& docstring);

// Every member's required constant "type"; none when one member has none.
std::optional<std::vector<std::string>> member_type_constant(std::span<const openapi::Schema> members,
                                                             const ComponentSchemas* component_schemas,
                                                             const openapi::Schema& union_schema);

// The position of the property among the schema's properties in variant field order.
std::optional<std::uint64_t> discriminant_position(const openapi::Schema& schema, std::string_view property,
                                                   const ComponentSchemas* component_schemas);

// The discriminator's property-name extension, trimmed, when not empty.
std::optional<std::string> discriminant_name_override(const openapi::Schema& schema);

// The discriminant of a oneOf/anyOf that is not switched off by the discriminated extension.
std::optional<std::string> discriminant_for_union(const openapi::Schema& schema,
                                                  const ComponentSchemas& component_schemas);

}  // namespace tolvane::ir
