// A security requirement: security scheme name to the scope names required for it, in document order.
#pragma once

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

// A null scope list is an empty one. A `security` key holds an optional list of requirements
// (Opt<List<SecurityRequirementKind>>): absent or null leaves it unset, an empty sequence is an empty list.
using SecurityRequirementKind = Map<List<Text>>;
using SecurityRequirement = SecurityRequirementKind::value_type;

}  // namespace tolvane::openapi
