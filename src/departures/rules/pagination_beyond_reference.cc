// Pagination contracts that the reference gives no pager: a dotted `results` path, which it takes for one property
// key, and items whose schema has no type of its own (an inline object, {}, an array, a composition), which its
// type lowering leaves untyped. tolvane's methods of those operations return pagers: they differ whole in the client
// modules and reference.md, with the imports the pagers bring and, in README.md, the pagination section.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/endpoint.h"

namespace tolvane::departures {

namespace {

// The methods of pagers the reference does not write: those of dotted paths, or the others.
std::set<std::string> pager_methods(const DepartureFacts& facts, bool dotted) {
  std::set<std::string> names;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return names;
  for (const ir::Endpoint& endpoint : lowered->endpoints) {
    if (!endpoint.pagination || !endpoint.pagination->beyond_reference) continue;
    if (endpoint.pagination->results_leading.empty() != dotted) names.insert(endpoint.method_name);
  }
  return names;
}

// README.md without its pagination section and the section's entry in the contents.
std::vector<std::string> readme_without_pagination(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool in_section = false;
  for (const std::string& line : lines) {
    if (line.starts_with("## ")) in_section = line == "## Pagination";
    if (in_section || line == "- [Pagination](#pagination)") continue;
    out.push_back(line);
  }
  return out;
}

LocateResult locate_pagers(const FileView& view, bool dotted) {
  const std::set<std::string> methods = pager_methods(view.facts, dotted);
  if (methods.empty()) return std::monostate{};
  if (view.path != "README.md") return locate_streamed_methods(view, methods);
  const std::vector<std::string> reference = readme_without_pagination(view.reference_lines);
  const std::vector<std::string> tolvane = readme_without_pagination(view.tolvane_lines);
  const FileView without{view.path, reference, tolvane, view.facts};
  if (reference != tolvane && !std::holds_alternative<LineWindow>(locate_streamed_methods(without, methods))) {
    return std::monostate{};
  }
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

LocateResult locate_walked_results_pagers(const FileView& view) { return locate_pagers(view, true); }
LocateResult locate_parsed_item_pagers(const FileView& view) { return locate_pagers(view, false); }

}  // namespace

const DepartureRule kPaginationResultsPathWalkedRule{.locate = locate_walked_results_pagers};
const DepartureRule kPaginationItemsTypedAsParsedRule{.locate = locate_parsed_item_pagers};

}  // namespace tolvane::departures
