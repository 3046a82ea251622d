// Date-time members of unions put before their date members.
#include "ir/api/date_time_member_order.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ir/api/date_union_members.h"
#include "ir/api/type_ref_places.h"
#include "ir/api/union_walk.h"

namespace tolvane::ir {
namespace {

void date_time_first(UnionType& type, DateUnionFinder& dates) {
  std::vector<DateMembers> holds;
  holds.reserve(type.members.size());
  for (const TypeRef& member : type.members) holds.push_back(dates.of(member));
  const auto date_time = std::ranges::find_if(holds, [](const DateMembers& h) { return h.date_time; });
  const auto date = std::ranges::find_if(holds, [](const DateMembers& h) { return h.date; });
  // Equal positions mean a single member, such as a nested union or an alias, holds both kinds, so
  // there is nothing to move.
  if (date_time == holds.end() || date == holds.end() || date_time <= date) return;
  const auto at = [&](auto found) { return type.members.begin() + (found - holds.begin()); };
  // Rotating just this range puts the one date-time member at the date member's place and shifts
  // those between back by one, keeping their order: [date, str, date-time] becomes [date-time,
  // date, str].
  std::rotate(at(date), at(date_time), at(date_time) + 1);
}

}  // namespace

void order_date_times_before_dates(LoweredApi& api) {
  DateUnionFinder dates(api);
  if (!parsed_date_union_place(api, dates, DateUnionReading::Lost)) return;
  for_each_type_ref(api, [&](TypeRef& type, const TypeRefPlace&) {
    for_each_union(type, [&](UnionType& found) { date_time_first(found, dates); });
  });
}

}  // namespace tolvane::ir
