// Object schemas as models: base classes from referenced allOf members, properties merged from the others,
// and the allOf merge that the rest of the type lowering shares.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ir/types/lowering_state.h"
#include "ir/types/model.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// Appends at most one Model (after the definitions its fields create); nothing for a name whose model is
// under construction.
void build_model(LoweringState& state, std::string_view type_name, std::string module_name,
                 const openapi::Schema& schema, std::optional<std::string> docstring);

// A copy of the schema with its allOf folded in: referenced members replaced by their components, merged
// recursively up to depth 8, their properties and required names before the schema's own.
// With a memo, referenced components are merged once per depth.
openapi::Schema merge_all_of(const openapi::Schema& schema, const ComponentSchemas& component_schemas,
                             unsigned depth, MergeMemo* memo = nullptr);

// As merge_all_of, but a referenced member that can serve as a base class joins `bases` instead.
openapi::Schema merge_all_of_with_bases(LoweringState& state, const openapi::Schema& schema,
                                        const std::vector<ModelField>& existing_fields,
                                        std::vector<std::string>& bases, unsigned depth);

// The allOf members with every inline member that has an allOf of its own replaced by its flattened members.
std::vector<openapi::Schema> flatten_all_of_members(std::span<const openapi::Schema> members);

// The base's fields clash with a field already made (same wire name, not compatible).
bool base_fields_conflict(LoweringState& state, std::string_view base_type_name, const openapi::Schema& base_schema,
                          const std::vector<ModelField>& existing_fields);


// merge_all_of of the named component at the depth, memoised; none for a missing component.
const openapi::Schema* merged_component(const ComponentSchemas& component_schemas, MergeMemo* memo,
                                        const std::string& component_name, unsigned depth);

}  // namespace tolvane::ir
