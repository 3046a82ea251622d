// The SDK group name of an operation: one text, or a list of texts, stored as written (the consumers trim and
// drop blank texts).
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "openapi/model/field_kinds.h"
#include "openapi/model/untagged_variant.h"

namespace tolvane::openapi {

// Single (index 0) or Multiple (index 1), tried in that order on the buffered value. The optional form is
// Opt<SdkGroupNameKind>: null gives none.
using SdkGroupNameKind = UntaggedVariant<"SdkGroupName", Text, List<Text>>;
using SdkGroupName = SdkGroupNameKind::value_type;

}  // namespace tolvane::openapi
