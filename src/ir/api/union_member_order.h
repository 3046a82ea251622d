// The order of a union's members where pydantic would take an enum's value for another member's. A union is
// parsed by trying its members strictly, then leniently in their order; the SDK validates Python objects, where a
// str enum (and, for pydantic 1, a literal) is never a strict match for a str, so a value such as "true" or "1"
// became the bool or number of an earlier member, and dumped back as another value.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Moves, in place, each union member that holds only enum or literal texts (through Optional, List, Dict and
// aliases) in front of the first earlier member that takes one of those texts leniently (a bool, number, date or
// date-time, also as array items or map values, or through an alias). A member that holds other types beside its
// enum moves so only where one of its texts is converted now and where those types take no value that the members
// it passes keep (an int or an object passes a date-time, an object a bool). Every other union keeps its order.
// Changes every type that the SDK validates: the definitions' and the response, stream, page item and error types
// of the endpoints.
void order_enums_before_lenient_members(LoweredApi& api);

}  // namespace tolvane::ir
