// The rule table: the rule of each row of the departure table, in its order.
#include "departures/departure_rules.h"

#include <algorithm>
#include <array>

#include "base/departure.h"
#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

const std::span<const std::string_view> departure_rule_ids{base::kDepartureIds};

namespace {

constexpr std::array<const DepartureRule*, base::kDepartureCount> kRules = {
#define TOLVANE_DEPARTURE_NAME(name) &name##Rule,
#include "base/departure_names.def"
};

}  // namespace

std::optional<DepartureRule> lookup_departure_rule(std::string_view id) {
  auto found = std::find(departure_rule_ids.begin(), departure_rule_ids.end(), id);
  if (found == departure_rule_ids.end()) return std::nullopt;
  return *kRules[static_cast<std::size_t>(found - departure_rule_ids.begin())];
}

}  // namespace tolvane::departures
