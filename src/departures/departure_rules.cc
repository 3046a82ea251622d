// The rule table. Each entry's hooks are filled in as its rule is built; until then the rule recognises
// nothing, so every difference it would explain stays a mismatch.
#include "departures/departure_rules.h"

#include <algorithm>
#include <utility>

namespace tolvane::departures {

namespace {

struct RuleEntry {
  std::string_view id;
  DepartureRule rule;
};

constexpr std::array<RuleEntry, kDepartureRuleCount> kRules = {{
    {"binary-json-body-example", {}},
    {"body-query-parameter-value", {}},
    {"closed-empty-object-example", {}},
    {"constant-header-docs-arguments", {}},
    {"date-header-constructor-example", {}},
    {"docstring-literal-dollar-escape", {}},
    {"empty-namespace-package", {}},
    {"flat-pagination-pager-docs", {}},
    {"init-type-checking-import-order", {}},
    {"int64-example-rounded-out-of-range", {}},
    {"lifted-base-path-docs-examples", {}},
    {"lifted-base-path-positional-example", {}},
    {"multipart-object-required-file-example", {}},
    {"nullable-items-docs", {}},
    {"pattern-narrowed-enum-example", {}},
    {"readme-client-class-casing", {}},
    {"repeated-credential-example-keyword", {}},
    {"request-alias-reference-parameters", {}},
    {"sdk-identity-header-prefix", {}},
    {"sdk-name-version-headers", {}},
    {"sdk-variable-docs-examples", {}},
    {"stream-reference-return-type", {}},
    {"union-value-wrapper-docs-example", {}},
    {"vorn-metadata-generator-config", {}},
}};

template <std::size_t... I>
constexpr std::array<std::string_view, kDepartureRuleCount> ids_of(std::index_sequence<I...>) {
  return {kRules[I].id...};
}

}  // namespace

const std::array<std::string_view, kDepartureRuleCount> departure_rule_ids =
    ids_of(std::make_index_sequence<kDepartureRuleCount>());

std::optional<DepartureRule> lookup_departure_rule(std::string_view id) {
  auto found = std::find_if(kRules.begin(), kRules.end(), [&](const RuleEntry& entry) { return entry.id == id; });
  if (found == kRules.end()) return std::nullopt;
  return found->rule;
}

}  // namespace tolvane::departures
