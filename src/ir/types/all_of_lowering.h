// allOf wrappers: a reference with extra descriptions is the referenced type under the caller's name; a
// schema wrapped in allOf is lowered after the wrappers are peeled off.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ir/types/lowering_state.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

struct RefWithDescription {
  std::string reference;
  std::optional<std::string> description;
};

// An allOf of two or more members: one reference and members that only describe.
std::optional<RefWithDescription> all_of_ref_with_description(const openapi::Schema& schema);

// The referenced schema of such an allOf lowered under the name; none for another shape or a missing
// component.
std::optional<TypeRef> lower_all_of_ref(LoweringState& state, std::string_view name, const openapi::Schema& schema);

// The schema, allOf wrappers peeled off, as an enum, a composition, a map, a plain type or a model.
TypeRef lower_all_of(LoweringState& state, std::string_view name, const openapi::Schema& schema,
                     std::optional<std::string> description);

// lower_all_of_ref under "{}Item" of the name.
std::optional<TypeRef> lower_all_of_items(LoweringState& state, std::string_view name, const openapi::Schema& items);

// lower_all_of in a scope of its own; none when it made no definition.
std::optional<TypeRef> lower_scoped_all_of(OperationLoweringContext& context, std::string_view name,
                                           const openapi::Schema& schema, std::optional<std::string> description);

}  // namespace tolvane::ir
