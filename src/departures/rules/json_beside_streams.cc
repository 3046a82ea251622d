// A success response that lists application/json beside an event stream or a JSON-lines media type of one schema:
// Vorn reads the body as one JSON value, tolvane streams the items by the answer's Content-Type. The methods of such
// operations differ whole, in the client modules, README.md and reference.md, as a JSON-lines media type's do.
#include <set>
#include <string>

#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/endpoint.h"

namespace tolvane::departures {

namespace {

const std::set<std::string>& json_beside_stream_methods(const DepartureFacts& facts) {
  return facts.json_beside_stream_methods.get([&] {
    std::set<std::string> names;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return names;
    for (const ir::Endpoint& endpoint : lowered->endpoints) {
      if (endpoint.response_kind.json_beside_stream) names.insert(endpoint.method_name);
    }
    return names;
  });
}

}  // namespace

LocateResult locate_json_beside_stream(const FileView& view) {
  return locate_streamed_methods(view, json_beside_stream_methods(view.facts));
}

const DepartureRule kJsonBesideStreamByContentTypeRule{.locate = locate_json_beside_stream};

}  // namespace tolvane::departures
