// Which operations a selection of audiences keeps.
#pragma once

#include <string>
#include <vector>

#include "openapi/model/operation.h"

namespace tolvane::openapi {

// The audiences a generation selects; an empty list selects every operation.
struct AudienceSelection {
  std::vector<std::string> audiences;
  bool strict = false;
};

// Whether the selection keeps the operation: one of its audiences is selected, or it declares none and the
// selection is not strict. An empty selection keeps every operation.
bool keeps_operation(const Operation& operation, const AudienceSelection& selection);

}  // namespace tolvane::openapi
