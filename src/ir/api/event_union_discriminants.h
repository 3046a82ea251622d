// Unions that a server-sent event stream yields keep pydantic's discriminator even where a member's schema leaves
// the discriminant out: the runtime fills a missing discriminant from the event's name, and it reads which property
// to fill from the discriminator alone, so a union written without it would take the first member that fits.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Clears, in place, `discriminant_may_be_absent` of every union that is the item type of a server-sent event stream.
void keep_event_union_discriminators(LoweredApi& api);

}  // namespace tolvane::ir
