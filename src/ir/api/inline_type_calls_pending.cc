// Stand-ins for the inline type lowering until it is built: nothing is created, member lists are empty and
// inline_type_lowering_built() says so. Each returns what a caller can show as "not lowered", never a guess.
#include "ir/api/inline_type_calls.h"

namespace tolvane::ir {

bool inline_type_lowering_built() { return false; }

// Position, properties and members are left unnamed because they play no part.
std::string union_variant_name(std::string_view parent_name, std::size_t, const openapi::SchemaMap&,
                               std::span<const openapi::Schema>) {
  // Every variant of one parent gets the same text: parent "Shape" at positions 0 and 1 gives
  // "Shape" both times, so the result cannot serve as a unique key.
  return std::string(parent_name);
}
TypeRef lower_union_variant(OperationLoweringContext&, std::string_view, std::size_t, const openapi::Schema&,
                            std::span<const openapi::Schema>) {
  // Any keeps the returned reference valid without naming a definition that was never created.
  return TypeRef::primitive(PrimitiveKind::Any);
}
// The result is empty even for a non-empty member list, so its size must not be taken for
// members.size() or indexed in step with it.
std::vector<TypeRef> lower_variant_list(OperationLoweringContext&, std::string_view, std::span<const openapi::Schema>,
                                        std::size_t) {
  return {};
}
std::vector<TypeRef> lower_variants_without_null(OperationLoweringContext&, std::string_view,
                                                 std::span<const openapi::Schema>, bool) {
  return {};
}
// The context is left untouched and the docstring is dropped.
void lower_inline_object(OperationLoweringContext&, std::string_view, const openapi::Schema&,
                         std::optional<std::string>) {}
void lower_inline_object_documented(OperationLoweringContext&, std::string_view, const openapi::Schema&) {}
std::optional<TypeRef> lower_scoped_union(OperationLoweringContext&, std::string_view, const openapi::Schema&,
                                          std::optional<std::string>) {
  // No value, rather than Any, lets the caller see that there is no type here.
  return std::nullopt;
}
TypeRef lower_all_of_member(OperationLoweringContext&, std::string_view, std::string_view, const openapi::Schema&) {
  return TypeRef::primitive(PrimitiveKind::Any);
}
std::optional<TypeRef> lower_scoped_schema(OperationLoweringContext&, std::string_view, const openapi::Schema&) {
  return std::nullopt;
}
std::vector<TypeRef> lower_non_null_variants(OperationLoweringContext&, std::string_view,
                                             std::span<const openapi::Schema>) {
  return {};
}
std::optional<std::string> example_literal(const openapi::Schema&) { return std::nullopt; }
std::optional<std::string> example_literal_unless_map(const openapi::Schema&) { return std::nullopt; }
// False sends a closed empty object down the same way as any other schema.
bool is_closed_empty_object(const openapi::Schema&) { return false; }
std::optional<std::pair<const openapi::Schema*, const openapi::Schema*>> all_of_string_enum_ref(
    const openapi::Schema&, const ComponentSchemas&) {
  return std::nullopt;
}
std::optional<RefWithDescription> all_of_ref_with_description(const openapi::Schema&) { return std::nullopt; }

}  // namespace tolvane::ir
