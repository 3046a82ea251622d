// The discriminant of a one-variant union that stands beside a member taking objects without it. A union of two or more
// variants is told apart by pydantic through its discriminant, so a payload without it is never one of them; the
// class of a lone variant defaults its discriminant instead, so an object without it parsed as the variant and was
// sent or dumped back with a key it did not have.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Marks, in place, the discriminant of every one-variant union as required where the union is a member of a union
// (directly or through aliases) that also holds a dictionary, Any, a model not requiring that property, or a union
// told apart by another property. Every other union keeps its default.
void require_lone_variant_discriminants(LoweredApi& api);

}  // namespace tolvane::ir
