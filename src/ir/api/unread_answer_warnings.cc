// Success answers the document declares that the method does not read.
#include "ir/api/unread_answer_warnings.h"

#include <string>
#include <string_view>
#include <variant>

#include "ir/api/responses.h"
#include "ir/api/success_responses.h"
#include "ir/api/written_operations.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/media_types.h"
#include "openapi/query/schema_shapes.h"

namespace tolvane::ir {

namespace {

const openapi::Schema& answer_schema(const openapi::OpenApi& document, const openapi::Schema& schema) {
  if (!schema.reference) return schema;
  const openapi::Schema* component =
      openapi::component_by_last_segment(&document.components.schemas, *schema.reference);
  return component != nullptr ? *component : schema;
}

bool holds_bytes(const openapi::OpenApi& document, std::string_view key, const openapi::MediaTypeDecl& media) {
  if (is_file_media_type(key)) return true;
  return key == "*/*" && media.schema && openapi::is_binary_format_string(answer_schema(document, *media.schema));
}

// The first media type of the success content that the method, reading JSON, cannot read; empty when the content
// has no JSON media type beside it or none such.
std::string_view unread_beside_json(const openapi::OpenApi& document, const Content& content) {
  bool json = false;
  std::string_view other;
  for (const auto& [key, media] : content) {
    if (holds_bytes(document, key, media) || is_json_lines_media_type(key) || key == "text/event-stream") {
      if (other.empty()) other = key;
    } else if (key == "*/*" || openapi::is_json_media_type(key)) {
      json = true;
    }
  }
  return json ? other : std::string_view();
}

// An event schema that lists an event's own fields: `data` with a contentMediaType, and nothing but `event`, `id`
// and `retry` beside it.
bool describes_whole_events(const openapi::OpenApi& document, const openapi::Schema& schema) {
  const openapi::Schema& events = answer_schema(document, schema);
  const openapi::Schema* data = events.properties.values.get("data");
  if (data == nullptr || !data->content_media_type) return false;
  for (const auto& [name, property] : events.properties.values) {
    if (name != "data" && name != "event" && name != "id" && name != "retry") return false;
  }
  return true;
}

}  // namespace

base::Warnings unread_answer_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  for (const auto& [place, operation, endpoint] : written_operations(document, api)) {
    const openapi::Response* success = success_response(*operation);
    if (success == nullptr) continue;
    if (std::holds_alternative<SseStream>(endpoint->stream)) {
      const openapi::MediaTypeDecl* events = success->content.get("text/event-stream");
      if (events != nullptr && events->schema && describes_whole_events(document, *events->schema)) {
        warnings.push_back({place,
                            "the event stream's schema (an `itemSchema`) describes whole events, with their data as "
                            "`contentMediaType` text, which the SDK does not read: each event's data is read as "
                            "that schema and does not fit it",
                            base::WarningKind::MediaTypeNotRead});
      }
      continue;
    }
    // A declared stream (with a stream condition, a streaming method beside one that reads JSON) chose already.
    if (endpoint->response_kind.streaming || endpoint->response_kind.file || operation->streaming.pick()) continue;
    const std::string_view unread = unread_beside_json(document, success->content);
    if (unread.empty()) continue;
    warnings.push_back({place,
                        "the success response lists " + std::string(unread) +
                            " beside JSON, and the method reads every answer as JSON: an answer of that type "
                            "raises ApiError",
                        base::WarningKind::MediaTypeNotRead});
  }
  return warnings;
}

}  // namespace tolvane::ir
