// A union that holds both a date-time and a date cannot keep every value it parses under pydantic 2: with the
// date-time first, a date parses as a midnight date-time and comes back with a time; with the date first, a
// midnight date-time parses as a date and loses its time. No member order keeps both.
#pragma once

#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"

namespace tolvane::document_refusals {

// The first type that the SDK parses (a field, a response, an error body; through aliases) whose union holds both,
// as one line naming the place and the fix, or none.
Refused check_date_time_date_unions(const ir::LoweredApi& api);

}  // namespace tolvane::document_refusals
