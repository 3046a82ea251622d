// The recognition rules of the departures: the table of ids in trial order, the hooks, the lookup by id.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "departures/departure_facts.h"

namespace tolvane::departures {

// Half-open line ranges, counted from 0, in the reference lines and tolvane's lines of one view.
struct LineWindow {
  std::size_t reference_start = 0;
  std::size_t reference_end = 0;
  std::size_t tolvane_start = 0;
  std::size_t tolvane_end = 0;
  bool operator==(const LineWindow&) const = default;
};

// What a `locate` hook finds: nothing, a window, or a failure message.
struct LocateFailure {
  std::string message;
};
using LocateResult = std::variant<std::monostate, LineWindow, LocateFailure>;

// Up to four hooks; an absent hook is a null pointer. Hooks keep no state and never change anything but
// the facts' cells.
struct DepartureRule {
  LocateResult (*locate)(const FileView& view) = nullptr;
  bool (*accept_hunk)(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) = nullptr;
  bool (*accept_line)(const FileView& view, std::string_view tolvane_line) = nullptr;
  bool (*accept_unpaired_file)(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) = nullptr;
};

// The ids that have a rule, one per row of the departure table (base/departure_ids.def), in the order the comparison
// tries them (ascending byte order). Declared here rather than read from the table, so that the rules and the
// comparison are not compiled again when a row changes.
extern const std::span<const std::string_view> departure_rule_ids;

// The rule of exactly this id (same bytes), or none.
std::optional<DepartureRule> lookup_departure_rule(std::string_view id);

}  // namespace tolvane::departures
