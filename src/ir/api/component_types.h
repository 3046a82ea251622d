// Before any type is lowered: which component types are variants of a discriminated union and by which
// property; then every component schema lowered into the root type definitions.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <string>
#include <vector>

#include "ir/types/lowering_state.h"
#include "openapi/model/open_api.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// Type name to discriminant property, in insertion order.
using DiscriminantProperties = json::OrderedMap<std::string, std::string>;

// Adds the type names the schema refers to otherwise than as a member of a real union.
void collect_referenced_names(const openapi::Schema& schema, std::unordered_set<std::string>& referenced_names);
// Adds the variants of the unions in and below the schema with their discriminant property.
void collect_discriminant_properties(const openapi::Schema& schema, const openapi::OpenApi& document,
                                     const std::unordered_set<std::string>& referenced_names,
                                     DiscriminantProperties& discriminant_properties);
// Both scans over the document and the propagation to allOf parents.
DiscriminantProperties discriminant_properties(const openapi::OpenApi& document);
// The state over the document's component schemas with every component schema lowered into it, in
// document order, under pascal_case of its key; on several threads from `least_apart` components on.
LoweringState lower_component_types(const openapi::OpenApi& document, const base::DepartureOptions& departures,
                                    std::size_t least_apart);

}  // namespace tolvane::ir
