// What a streaming method yields, as its annotations name it.
#pragma once

#include <optional>

#include "ir/api/endpoint.h"
#include "ir/types/type_ref.h"

namespace tolvane::ir {

// The stream's item type; where an answer whose Content-Type is not the event stream yields its body's bytes,
// the union of that type and bytes. Absent when the stream has no item type.
std::optional<TypeRef> streamed_item_type(const Endpoint& endpoint);

}  // namespace tolvane::ir
