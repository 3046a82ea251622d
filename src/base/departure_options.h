// What decides which departures one generation takes. Kept apart from the departure table (base/departure.h) so that
// the many files that only carry these options are not compiled again when a row of the table changes.
#pragma once

namespace tolvane::base {

// The one home of the --vorn-strict switch past the settings. A branch that writes a departure asks
// `departs(options, Departure::kName)` (base/departure.h) rather than reading the switch.
struct DepartureOptions {
  bool vorn_strict = false;  // refuse what the reference refuses, and take back the departures it turns off
  friend bool operator==(const DepartureOptions&, const DepartureOptions&) = default;
};

// The options of a run under --vorn-strict: what a check runs under when it is given none.
inline constexpr DepartureOptions kVornStrictOptions{.vorn_strict = true};

// Whether a refusal's message says that the reference refuses the document too, as every refusal under
// --vorn-strict does. It decides no refusal: only the words of one that is made.
constexpr bool refusal_says_reference_refuses(const DepartureOptions& options) { return options.vorn_strict; }

}  // namespace tolvane::base
