// Generated names that would hide a name the generated code around them reads: a model field bound before a
// later line of its class reads the module of the same name, a method argument named like a builtin or the
// method's own parameters. They take the "_" suffix of reserved names; every other name stays as it is.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Renames, in place, the model fields and endpoint arguments of the API that would hide such a name.
void escape_hiding_names(LoweredApi& api);

}  // namespace tolvane::ir
