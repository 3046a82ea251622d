// What decides which departures one generation takes. Kept apart from the departure table (base/departure.h) so that
// the many files that only carry these options are not compiled again when a row of the table changes.
#pragma once

namespace tolvane::base {

// The one home of the --vorn-strict switch past the settings.
struct DepartureOptions {
  bool vorn_strict = false;  // refuse what the reference refuses, and take back the departures it turns off
  friend bool operator==(const DepartureOptions&, const DepartureOptions&) = default;
};

}  // namespace tolvane::base
