// A union that holds both a date-time and a date cannot keep every value it parses under pydantic 2 by itself: with
// the date-time first, a date parses as a midnight date-time and comes back with a time; with the date first, a
// midnight date-time parses as a date and loses its time. With the date-time member first, the SDK's runtime, which
// gives a value the member whose wire form keeps it, keeps every value wherever it chooses among a union's members;
// the reference orders them as the document does, and such a union is refused under --vorn-strict.
#pragma once

#include "base/departure_options.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"

namespace tolvane::document_refusals {

// The first type that the SDK parses (a field, a response, an error body; through aliases) whose union holds both
// where its values would not be kept (anywhere under --vorn-strict; otherwise in a list or map member of another
// union), as one line naming the place and the fix, or none.
Refused check_date_time_date_unions(const ir::LoweredApi& api, const base::DepartureOptions& departures);

}  // namespace tolvane::document_refusals
