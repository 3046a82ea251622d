// Type modules whose file name would pass the file system's limit (an operation's inline type named after a long
// path) are written under a shortened name.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Each type definition whose module name is too long for a file takes its start and a digest of the whole name.
void shorten_long_module_names(LoweredApi& api);

}  // namespace tolvane::ir
