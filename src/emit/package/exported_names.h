// The names a type definition makes importable from its module.
#pragma once

#include <string>
#include <vector>

#include "ir/types/type_definition.h"

namespace tolvane::emit::package {

// The type name, then for a discriminated union the class name of each variant in variant order.
std::vector<std::string> exported_names(const ir::TypeDefinition& definition);

}  // namespace tolvane::emit::package
