// Component schemas used once as a JSON request body and nowhere else become method parameters: the endpoints
// are marked flattened, their read-only properties dropped, and the models (with the types only they needed)
// leave the root definitions; namespaced pairs of the root client then join the root definitions.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "ir/api/lowering_work.h"
#include "ir/api/ordered_names.h"
#include "openapi/model/open_api.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

// `own` says whether the operations' own naming extensions name the groups that the flattened bodies' types move to.
void flatten_request_bodies(const openapi::OpenApi& document, LoweringWork& work,
                            openapi::OwnNamingExtensions own);

// The component types that serve as the JSON request body of exactly one operation and that nothing else in
// the work refers to, in the order their first body use was met.
OrderedNames flattened_body_names(const openapi::OpenApi& document, const LoweringWork& work);

// False when the component's property of that name is read-only or refers to a read-only component.
bool prop_not_read_only(const openapi::OpenApi& document, const openapi::Schema& component,
                        std::string_view property_name);

// The definition's name is neither a flattened body name nor a removed one.
bool is_kept_definition(const OrderedNames& flattened_body_names, const std::unordered_set<std::string>& removed,
                        const TypeDefinition& definition);

}  // namespace tolvane::ir
