/*
 * Refuses the first place the SDK parses where a union mixes a date-time with a date in a way that
 * loses values. The departures choose the reading, the finder and the place search apply it, and
 * the place found is written into the message.
 */
#include "document_refusals/lowered/date_time_date_unions.h"

#include <optional>
#include <string>

#include "base/departure.h"
#include "ir/api/date_union_members.h"
#include "ir/api/type_ref_places.h"

namespace tolvane::document_refusals {

namespace {

std::string refusal(const std::string& place) {
  return place +
         " is a union of a date-time and a date, and pydantic reads one as the other (a date as a midnight "
         "date-time, or a midnight date-time as a date), so its payloads would not keep their values; declare the "
         "date member without `format: date`";
}

}  // namespace

// The departure does not switch this check off: it only changes which reading the search looks
// for, so a refusal can come out either way.
Refused check_date_time_date_unions(const ir::LoweredApi& api, const base::DepartureOptions& departures) {
  ir::DateUnionFinder finder(api);
  // With the date-time members put first, the runtime keeps every value of a union it chooses in.
  const ir::DateUnionReading reading = departs(departures, base::Departure::kDateUnionDateTimeFirst)
                                           ? ir::DateUnionReading::Chosen
                                           : ir::DateUnionReading::Lost;
  if (const std::optional<ir::TypeRefPlace> place = ir::parsed_date_union_place(api, finder, reading)) {
    return RefusalFinding(refusal(ir::describe_type_ref_place(*place)));
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
