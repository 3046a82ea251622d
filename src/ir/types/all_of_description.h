// The docstring a bare allOf takes from its members when it gives none itself.
#pragma once

#include <optional>
#include <string>

#include "ir/types/lowering_state.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The given docstring, else for a bare allOf the description its members give.
std::optional<std::string> all_of_description(const std::optional<std::string>& given, const openapi::Schema& schema,
                                              const ComponentSchemas& component_schemas);

}  // namespace tolvane::ir
