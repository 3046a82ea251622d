// The order of a union's date-time and date members. Both take the same texts: pydantic 2 reads a midnight
// date-time with no offset as the date where the date member comes first, and the SDK's runtime, which otherwise
// gives each value the member whose wire form keeps it, cannot tell them apart there. With the date-time member
// first, a date keeps its form as the date member's and every date-time as the date-time member's.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Moves, in place, the first member that holds a date-time (through Optional, nested unions and aliases) in front of
// the first member that holds a date, in every union of every place, where the API parses such a union: one order
// for every union of those members keeps Python's cached typing forms from handing a parsed field the other order.
// Changes nothing in an API that parses none.
void order_date_times_before_dates(LoweredApi& api);

}  // namespace tolvane::ir
