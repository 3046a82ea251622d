// The rule of the refusals that tolvane leaves to --vorn-strict: none of its hooks. The reference writes no tree
// for such a document, so a comparison never meets the difference; the row is there so that the code that lifts
// each refusal names it.
#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

const DepartureRule kVornOnlyRefusalsLiftedRule{};

}  // namespace tolvane::departures
