// A success response whose return type comes from a JSON media type listed beside a text one: Vorn returns the
// body's text, tolvane parses the JSON as the type both declare.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "ir/api/endpoint.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

const std::set<std::string>& json_beside_text_methods(const DepartureFacts& facts) {
  return facts.json_beside_text_methods.get([&] {
    std::set<std::string> names;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return names;
    for (const ir::Endpoint& endpoint : lowered->endpoints) {
      if (endpoint.response_kind.json_beside_text) names.insert(endpoint.method_name);
    }
    return names;
  });
}

// tolvane's raw client lines with the success branch of each named method written as Vorn writes it: one
// `return ...(data=_response.text)`. None when no such block was found.
std::optional<std::vector<std::string>> successes_as_text(const std::vector<std::string>& lines,
                                                          const std::set<std::string>& methods) {
  return parsed_successes_folded(
      lines,
      [&](std::string_view line, bool marked) {
        const std::optional<std::string_view> name = def_method_name(line);
        return name ? methods.contains(std::string(*name)) : marked;
      },
      "(response=_response, data=_response.text)");
}

}  // namespace

LocateResult locate_json_beside_text_response(const FileView& view) {
  if (view.path != "raw_client.py" && !view.path.ends_with("/raw_client.py")) return std::monostate{};
  const std::set<std::string>& methods = json_beside_text_methods(view.facts);
  if (methods.empty()) return std::monostate{};
  const std::optional<std::vector<std::string>> theirs = successes_as_text(view.tolvane_lines, methods);
  if (!theirs || *theirs != view.reference_lines) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

}  // namespace tolvane::departures
