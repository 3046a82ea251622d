// The departures from the reference generator's output by name, and the one question the code that produces one
// asks: `departs(options, Departure::kName)`. Grepping an enumerator finds where its departure is produced.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/departure_options.h"

namespace tolvane::base {

// What --vorn-strict does with a departure.
enum class UnderVornStrict : std::uint8_t {
  Kept,     // written in both modes: what the reference writes for its trigger does not work, or names tolvane
  Refused,  // written only outside --vorn-strict; under it the reference's refusal stands
};

enum class Departure : std::uint8_t {
#define TOLVANE_DEPARTURE(name, id, under_vorn_strict) name,
#include "base/departure_ids.def"
};

inline constexpr std::size_t kDepartureCount = 0
#define TOLVANE_DEPARTURE(name, id, under_vorn_strict) +1
#include "base/departure_ids.def"
    ;

// The catalog ids, in the order of the enumerators (ascending byte order).
inline constexpr std::array<std::string_view, kDepartureCount> kDepartureIds = {
#define TOLVANE_DEPARTURE(name, id, under_vorn_strict) id,
#include "base/departure_ids.def"
};

inline constexpr std::array<UnderVornStrict, kDepartureCount> kUnderVornStrict = {
#define TOLVANE_DEPARTURE(name, id, under_vorn_strict) UnderVornStrict::under_vorn_strict,
#include "base/departure_ids.def"
};

static_assert(std::ranges::is_sorted(kDepartureIds), "the departure table is sorted by id");

constexpr std::string_view departure_id(Departure departure) {
  return kDepartureIds[static_cast<std::size_t>(departure)];
}

// Whether a generation under `options` writes `departure` where its trigger meets (rather than what the
// reference writes or its refusal).
constexpr bool departs(const DepartureOptions& options, Departure departure) {
  return !options.vorn_strict || kUnderVornStrict[static_cast<std::size_t>(departure)] == UnderVornStrict::Kept;
}

}  // namespace tolvane::base
