// An event stream whose success response offers a file media type beside text/event-stream: Vorn's method reads
// only events, and an answer of the file's Content-Type raises SSEError; tolvane's yields that answer's bytes, so
// the method's item type is the union of the event type and bytes. The methods differ in the client modules and
// in their reference.md sections; everything else stays as it was.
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

const MethodSet& file_or_event_methods(const DepartureFacts& facts) {
  return facts.file_or_event_stream_methods.get([&] {
    MethodSet methods;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return methods;
    for (const ir::Endpoint& endpoint : lowered->endpoints) {
      if (endpoint.response_kind.bytes_beside_events) methods.emplace(endpoint.group_path, endpoint.method_name);
    }
    return methods;
  });
}

}  // namespace

LocateResult locate_file_or_event_stream(const FileView& view) {
  const MethodSet& methods = file_or_event_methods(view.facts);
  if (methods.empty()) return std::monostate{};
  const std::string_view path = view.path;
  bool explained = false;
  if (is_path(path, "client.py") || is_path(path, "raw_client.py")) {
    const std::string group = group_of(path);
    std::set<std::string> names;
    for (const auto& [method_group, method] : methods) {
      if (method_group == group) names.insert(method);
    }
    explained = !names.empty() && client_without(view.tolvane_lines, names, {}) ==
                                      client_without(view.reference_lines, names, {});
  } else if (path == "reference.md") {
    explained = reference_without(view.tolvane_lines, methods) == reference_without(view.reference_lines, methods);
  }
  if (!explained) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kFileOrEventStreamByContentTypeRule{.locate = locate_file_or_event_stream};

}  // namespace tolvane::departures
