// The order of a union's members where pydantic would take an enum's value for another member's. A union is
// parsed by trying its members strictly, then leniently in their order; a string enum is never a strict match for
// a string, so a value such as "true" or "1" became the bool or number of an earlier member, and dumped back as
// another value.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Moves, in place, each enum member of a union that parses responses in front of the first earlier member that
// takes one of the enum's values leniently (a bool, number, date or date-time). Every other union keeps its order.
void order_enums_before_lenient_members(LoweredApi& api);

}  // namespace tolvane::ir
