// Enum members of unions put before the members that would take their values leniently.
#include "ir/api/union_member_order.h"

#include <algorithm>
#include <vector>

#include "ir/api/enum_text_capture.h"
#include "ir/api/type_ref_places.h"
#include "ir/api/union_walk.h"

namespace tolvane::ir {
namespace {

void reorder_members(std::vector<TypeRef>& members, const EnumTextCapture& capture) {
  for (std::size_t j = 1; j < members.size(); ++j) {
    const bool only_texts = capture.holds_only_enum_texts(members[j]);
    // A member that holds other values too is moved only where one of its texts is converted now.
    if (!only_texts && !capture.converted_enum_text(members, j)) continue;
    for (std::size_t i = 0; i < j; ++i) {
      if (!capture.converts_texts_of(members[i], members[j])) continue;
      const auto at = [&](std::size_t k) { return members.begin() + static_cast<std::ptrdiff_t>(k); };
      // And only in front of members none of whose kept values it would take.
      const bool moves = only_texts || std::none_of(at(i), at(j), [&](const TypeRef& passed) {
                           return capture.takes_values_kept_by(members[j], passed);
                         });
      if (moves) std::rotate(at(i), at(j), at(j + 1));
      break;
    }
  }
}

// The places whose types the SDK parses: the definitions, and the responses, stream items, page items and error
// bodies of the endpoints.
bool is_parsed(TypeRefPlaceKind kind) {
  switch (kind) {
    case TypeRefPlaceKind::Property:
    case TypeRefPlaceKind::Alias:
    case TypeRefPlaceKind::ErrorClassBody:
    case TypeRefPlaceKind::Response:
    case TypeRefPlaceKind::StreamItem:
    case TypeRefPlaceKind::PageItem:
    case TypeRefPlaceKind::ErrorBody:
      return true;
    default:
      return false;
  }
}

}  // namespace

void order_enums_before_lenient_members(LoweredApi& api) {
  // The definitions are read while their unions are reordered: a new order changes no member's set of values,
  // so no answer depends on it.
  const EnumTextCapture capture(api);
  for_each_type_ref(api, [&](TypeRef& type, const TypeRefPlace& place) {
    if (!is_parsed(place.kind)) return;
    for_each_union(type, [&](UnionType& found) { reorder_members(found.members, capture); });
  });
}

}  // namespace tolvane::ir
