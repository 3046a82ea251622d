// Operation-level inline objects and the members of operation-level compositions.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"
#include "openapi/model/schema_properties.h"

namespace tolvane::ir {

// The parent name followed by the member's single value, distinctive property name, or position in words. `memo` is
// the lowering's, where there is one.
std::string union_variant_name(std::string_view parent_name, std::size_t position,
                               const openapi::SchemaMap& properties, std::span<const openapi::Schema> members,
                               const MergeMemo* memo);
// While one lives, union_variant_name with this memo answers for members of the composition from property-name
// counts taken once, instead of comparing each member with every other (a union of thousands of inline members would
// take quadratic time). Scopes nest; the composition must outlive the scope unchanged.
class VariantNameScope {
 public:
  VariantNameScope(MergeMemo& memo, std::span<const openapi::Schema> members);
  ~VariantNameScope();
  VariantNameScope(const VariantNameScope&) = delete;
  VariantNameScope& operator=(const VariantNameScope&) = delete;

 private:
  MergeMemo& memo_;
};

// One member's type; always yields one.
TypeRef lower_union_variant(OperationLoweringContext& context, std::string_view parent_name, std::size_t position,
                            const openapi::Schema& member, std::span<const openapi::Schema> members);
// Every member, positions counted from the first position.
std::vector<TypeRef> lower_variant_list(OperationLoweringContext& context, std::string_view parent_name,
                                        std::span<const openapi::Schema> members, std::size_t first_position = 0);
// Every member, members typed only "null" skipped when asked (their positions still count).
std::vector<TypeRef> lower_variants_without_null(OperationLoweringContext& context, std::string_view parent_name,
                                                 std::span<const openapi::Schema> members, bool skip_nulls);
// Appends the Model of an inline object (and the definitions nested in it).
void lower_inline_object(OperationLoweringContext& context, std::string_view type_name,
                         const openapi::Schema& schema, std::optional<std::string> docstring);
// lower_inline_object with the docstring of the schema's description (the empty text for an empty one).
void lower_inline_object_documented(OperationLoweringContext& context, std::string_view type_name,
                                    const openapi::Schema& schema);
// The docstring of an inline object: the empty text for a present empty description, else docstring_text.
std::optional<std::string> inline_object_docstring(const openapi::Schema& schema);
// A discriminated union of the composition built in a scoped state; none leaves the context unchanged.
std::optional<TypeRef> lower_scoped_union(OperationLoweringContext& context, std::string_view type_name,
                                          const openapi::Schema& schema, std::optional<std::string> docstring);

}  // namespace tolvane::ir
