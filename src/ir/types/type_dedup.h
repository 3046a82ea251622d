// Equal types of a list kept once.
#pragma once

#include <vector>

#include "ir/types/type_ref.h"

namespace tolvane::ir {

// Each type stays only when no equal type follows it: [A, B, A] gives [B, A].
std::vector<TypeRef> dedup_types(std::vector<TypeRef> types);

}  // namespace tolvane::ir
