// An event stream whose `itemSchema` describes whole events (FastAPI's form: `data` as JSON text with its
// `contentSchema`): Vorn reads each event's data as the whole event's schema, writing a type for it, and tolvane reads
// it by `contentSchema`. The methods differ whole in the client modules and the documentation, the event types Vorn
// writes (their modules and exports) are absent from tolvane's tree, and nothing else changes.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/api/endpoint.h"
#include "ir/api/responses.h"
#include "ir/api/written_operations.h"
#include "naming/identifiers.h"
#include "openapi/query/event_item_schemas.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::departures {

namespace {

// The event-stream entry of a success response that tolvane reads by its events' data.
const openapi::MediaTypeDecl* event_data_stream(const openapi::OpenApi& document, const openapi::Response* success) {
  if (success == nullptr) return nullptr;
  const openapi::MediaTypeDecl* stream = success->content.get("text/event-stream");
  if (stream == nullptr || !stream->item_schema || !stream->schema) return nullptr;
  return openapi::described_event_data(document, *stream->item_schema) != nullptr ? stream : nullptr;
}

void collect_named(const ir::TypeRef& type, std::set<std::string>& names) {
  std::visit(
      [&](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, ir::NamedType>) {
          names.insert(held.name);
        } else if constexpr (std::is_same_v<T, ir::OptionalType> || std::is_same_v<T, ir::ListType>) {
          collect_named(*held.inner, names);
        } else if constexpr (std::is_same_v<T, ir::UnionType>) {
          for (const ir::TypeRef& member : held.members) collect_named(member, names);
        }
      },
      type.value());
}

const EventDataStreams& event_data_streams(const DepartureFacts& facts) {
  return facts.event_data_streams.get([&] {
    EventDataStreams found;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr || !facts.document) return found;
    for (const ir::WrittenOperation& written : ir::written_operations(*facts.document, *lowered)) {
      if (event_data_stream(*facts.document, ir::success_response(*written.operation)) != nullptr) {
        found.methods.insert(written.endpoint->method_name);
      }
    }
    if (found.methods.empty()) return found;
    openapi::OpenApi copy = *facts.document;  // each such stream's events read whole, as Vorn reads them
    for (auto& [path, item] : copy.paths) {
      for (auto& [method, operation] : openapi::path_item_operations(item)) {
        for (auto& [status, response] : operation->responses) {
          if (event_data_stream(copy, &response) == nullptr) continue;
          openapi::MediaTypeDecl& stream = *response.content.get(std::string_view("text/event-stream"));
          stream.schema = *stream.item_schema;
        }
      }
    }
    if (std::optional<ir::LoweredApi> as_vorn = lower_like_the_document(facts, copy)) {
      for (const ir::Endpoint& endpoint : as_vorn->endpoints) {
        if (found.methods.contains(endpoint.method_name) && endpoint.stream_item_type) {
          collect_named(*endpoint.stream_item_type, found.reference_types);
        }
      }
    }
    return found;
  });
}

bool names_a_type(std::string_view line, const std::set<std::string>& types) {
  for (std::string_view token : split_identifier_tokens(line)) {
    for (const std::string& type : types) {
      if (token.starts_with(type) || token.starts_with(naming::snake_name(type))) return true;
    }
  }
  return false;
}

void erase_all(std::string& text, const std::string& part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// The lines without the names of those types: a line that names one is left out, a list on one line loses the
// quoted name.
std::vector<std::string> without_type_lines(const std::vector<std::string>& lines, const std::set<std::string>& types) {
  std::vector<std::string> out;
  for (std::string line : lines) {
    for (const std::string& type : types) {
      erase_all(line, "\"" + type + "\", ");
      erase_all(line, ", \"" + type + "\"");
    }
    if (!names_a_type(line, types)) out.push_back(line);
  }
  return out;
}

}  // namespace

LocateResult locate_item_schema_event_data(const FileView& view) {
  const EventDataStreams& streams = event_data_streams(view.facts);
  if (streams.methods.empty()) return std::monostate{};
  if (view.path.ends_with("__init__.py")) {
    if (streams.reference_types.empty() || without_type_lines(view.reference_lines, streams.reference_types) !=
                                               without_type_lines(view.tolvane_lines, streams.reference_types)) {
      return std::monostate{};
    }
    const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
    if (!window) return std::monostate{};
    return *window;
  }
  return locate_streamed_methods(view, streams.methods);
}

bool accept_reference_event_type(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  if (only_in_tolvane || path.find("types/") == std::string_view::npos || !path.ends_with(".py")) return false;
  const std::size_t slash = path.rfind('/');
  const std::string_view file = path.substr(slash + 1);
  for (const std::string& type : event_data_streams(facts).reference_types) {
    if (file.starts_with(naming::snake_name(type))) return true;
  }
  return false;
}

const DepartureRule kItemSchemaEventDataRule{.locate = locate_item_schema_event_data,
                                             .accept_unpaired_file = accept_reference_event_type};

}  // namespace tolvane::departures
