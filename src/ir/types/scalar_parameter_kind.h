// The primitive a scalar parameter schema lowers to.
#pragma once

#include <optional>
#include <utility>

#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The primitive of a scalar schema and whether its format is a known one; none for other schemas.
std::optional<std::pair<PrimitiveKind, bool>> scalar_parameter_kind(const openapi::Schema& schema);

}  // namespace tolvane::ir
