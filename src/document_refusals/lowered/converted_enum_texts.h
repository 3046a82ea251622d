// A union member holding an enum's texts that cannot go before an earlier member taking some of them as a bool,
// number or date: it holds other values too, which the earlier member would no longer keep, or its enum is open to
// any value. Pydantic 1 tries the members in order outside strict mode (pydantic 2 too once no member matches
// strictly), so such a text came back as another value.
#pragma once

#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"

namespace tolvane::document_refusals {

// The first type the SDK parses that holds such a union, as one line naming the place, the text and the fix, or
// none. Looks at the API once union members are in their final order.
Refused check_converted_enum_texts(const ir::LoweredApi& api);

}  // namespace tolvane::document_refusals
