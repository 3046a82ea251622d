// An event of a stream that is not JSON, or that its type refuses: Vorn's method logs a warning and skips it,
// tolvane's raises ApiError or ParsingError with the event as the body. Only the event-stream methods of the raw
// client modules (and the logging imports they use) differ.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/method_sections.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/api/endpoint.h"

namespace tolvane::departures {

namespace {

const MethodSet& event_stream_methods(const DepartureFacts& facts) {
  return facts.event_stream_methods.get([&] {
    MethodSet methods;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return methods;
    for (const ir::Endpoint& endpoint : lowered->endpoints) {
      if (std::holds_alternative<ir::SseStream>(endpoint.stream)) {
        methods.emplace(endpoint.group_path, endpoint.method_name);
      }
    }
    return methods;
  });
}

}  // namespace

LocateResult locate_unreadable_event_raises(const FileView& view) {
  if (!is_path(view.path, "raw_client.py")) return std::monostate{};
  const MethodSet& methods = event_stream_methods(view.facts);
  const std::string group = group_of(view.path);
  std::set<std::string> names;
  for (const auto& [method_group, method] : methods) {
    if (method_group == group) names.insert(method);
  }
  if (names.empty() ||
      client_without(view.tolvane_lines, names, {}) != client_without(view.reference_lines, names, {})) {
    return std::monostate{};
  }
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kUnreadableEventRaisesRule{.locate = locate_unreadable_event_raises};

}  // namespace tolvane::departures
