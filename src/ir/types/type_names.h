// The type names a type expression mentions.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "ir/types/type_ref.h"

namespace tolvane::ir {

// Every type name the expression mentions, depth first, left to right: appended with duplicates kept, or
// inserted into a set.
void collect_type_names(const TypeRef& type, std::vector<std::string>& names);
void collect_type_names(const TypeRef& type, std::set<std::string>& names);

}  // namespace tolvane::ir
