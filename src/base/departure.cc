// The rows of the departure table: their ids and what --vorn-strict does with each.
#include "base/departure.h"

#include <algorithm>

namespace tolvane::base {

namespace {

// Builds parallel arrays from one row list by including it under differing definitions of
// TOLVANE_DEPARTURE, so a row's id, behaviour and enumerator share one index. Compile-time checks
// tie that index to the enumerator's number, which lets the lookups cast a Departure and index
// directly.
constexpr std::array<std::string_view, kDepartureCount> kIds = {
#define TOLVANE_DEPARTURE(name, id, under_vorn_strict) id,
#include "base/departure_ids.def"
};

constexpr std::array<UnderVornStrict, kDepartureCount> kUnderVornStrict = {
#define TOLVANE_DEPARTURE(name, id, under_vorn_strict) UnderVornStrict::under_vorn_strict,
#include "base/departure_ids.def"
};

// The enumerators are listed apart (base/departure_names.def): each row's name must stand at its own place there.
constexpr std::array<Departure, kDepartureCount> kNames = {
#define TOLVANE_DEPARTURE(name, id, under_vorn_strict) Departure::name,
#include "base/departure_ids.def"
};

// If the first two rows were swapped, kNames[0] would hold the enumerator numbered 1 and the build
// would stop.
constexpr bool in_enumerator_order() {
  for (std::size_t i = 0; i < kDepartureCount; ++i) {
    if (static_cast<std::size_t>(kNames[i]) != i) return false;
  }
  return true;
}

static_assert(std::ranges::is_sorted(kIds), "the departure table is sorted by id");
static_assert(in_enumerator_order(), "the enumerators are the rows' names in their order");

UnderVornStrict row(Departure departure) { return kUnderVornStrict[static_cast<std::size_t>(departure)]; }

}  // namespace

// External linkage comes from the header's extern declaration; a namespace-scope const is
// otherwise internal to its source.
const std::array<std::string_view, kDepartureCount> kDepartureIds = kIds;

std::string_view departure_id(Departure departure) { return kIds[static_cast<std::size_t>(departure)]; }

UnderVornStrict under_vorn_strict(Departure departure) { return row(departure); }

bool departs(const DepartureOptions& options, Departure departure) {
  return !options.vorn_strict || row(departure) != UnderVornStrict::Refused;
}

// Differs from `departs` only for a PartlyRefused row under --vorn-strict: there `departs` gives
// true and this gives false.
bool departs_in_full(const DepartureOptions& options, Departure departure) {
  return !options.vorn_strict || row(departure) == UnderVornStrict::Kept;
}

}  // namespace tolvane::base
