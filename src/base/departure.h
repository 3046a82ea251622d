// The departures from the reference generator's output by name, and the one question the code that produces one
// asks: `departs(options, Departure::kName)`. Grepping an enumerator finds where its departure is produced.
//
// Only the enumerators are seen here (base/departure_names.def): a row's id, and what --vorn-strict does with it, live
// in base/departure_ids.def, which base/departure.cc alone reads, so that editing a row compiles again that source,
// not every file that asks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/departure_options.h"

namespace tolvane::base {

enum class Departure : std::uint8_t {
#define TOLVANE_DEPARTURE_NAME(name) name,
#include "base/departure_names.def"
};

inline constexpr std::size_t kDepartureCount = 0
#define TOLVANE_DEPARTURE_NAME(name) +1
#include "base/departure_names.def"
    ;

// What --vorn-strict does with a departure.
enum class UnderVornStrict : std::uint8_t {
  Kept,           // written in both modes: what the reference writes for its trigger does not work, or names tolvane
  PartlyRefused,  // written in both modes, but for a part of its trigger that the reference refuses, which
                  // --vorn-strict refuses too (`departs_in_full` asks about that part)
  Refused,        // written only outside --vorn-strict; under it the reference's refusal stands
};

// The catalog ids, in the order of the enumerators (ascending byte order).
extern const std::array<std::string_view, kDepartureCount> kDepartureIds;

std::string_view departure_id(Departure departure);
UnderVornStrict under_vorn_strict(Departure departure);

// Whether a generation under `options` writes `departure` where its trigger meets (rather than what the
// reference writes or its refusal).
bool departs(const DepartureOptions& options, Departure departure);

// Whether it writes `departure` for the whole of its trigger: false under --vorn-strict for a row that is partly
// refused, at the branch that refuses that part as the reference does.
bool departs_in_full(const DepartureOptions& options, Departure departure);

}  // namespace tolvane::base
