// Discriminated unions whose shared fields lead back to the union count those fields in the reference cycles.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Marks each discriminated union one of whose shared fields lies on a reference cycle through it (a `parent` field
// naming the union again), so that its module and the modules on that cycle import each other late. The other
// unions are left as they are.
void count_union_base_fields_in_cycles(LoweredApi& api);

}  // namespace tolvane::ir
