// What a streaming method yields.
#include "ir/api/streamed_item.h"

#include <utility>
#include <vector>

namespace tolvane::ir {

// Passes the endpoint's item type through, joined with bytes when either response_kind flag is
// set; the flags have no effect when there is no item type.
std::optional<TypeRef> streamed_item_type(const Endpoint& endpoint) {
  if (!endpoint.stream_item_type ||
      !(endpoint.response_kind.bytes_beside_events || endpoint.response_kind.bytes_beside_json)) {
    return endpoint.stream_item_type;
  }
  std::vector<TypeRef> members;
  members.push_back(*endpoint.stream_item_type);
  members.push_back(TypeRef::primitive(PrimitiveKind::Bytes));
  return TypeRef::union_of(std::move(members));
}

}  // namespace tolvane::ir
