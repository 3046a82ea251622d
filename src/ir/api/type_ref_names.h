// The type names a type expression mentions, for the passes that decide which definitions are still used.
#pragma once

#include <set>
#include <string>

#include "ir/types/type_ref.h"

namespace tolvane::ir {

// Adds every name of a Named type inside `type`, looking through Optional, List, Set, Dict (key, then value)
// and Union members; Primitive and Literal add nothing.
void collect_type_ref_names(const TypeRef& type, std::set<std::string>& names);

}  // namespace tolvane::ir
