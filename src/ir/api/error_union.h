// The error classes of the whole SDK: the first entry of each class name among the supported endpoints.
#pragma once

#include <vector>

#include "ir/api/endpoint_fwd.h"
#include "ir/api/error_class.h"

namespace tolvane::ir {

// One entry per class name, the first in endpoint and error order; sorted by class name, byte by byte.
std::vector<ErrorClass> error_union(const std::vector<Endpoint>& endpoints);

}  // namespace tolvane::ir
