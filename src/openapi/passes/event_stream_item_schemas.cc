// Event-stream responses that give their event schema as `itemSchema` only.
#include "openapi/passes/event_stream_item_schemas.h"

#include <utility>

#include "openapi/query/event_item_schemas.h"
#include "openapi/query/media_types.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::openapi {

namespace {

// What each event's data is read as.
Schema event_data_schema(const Schema& data) {
  if (!is_json_media_type(*data.content_media_type)) {
    Schema text = data;
    text.content_media_type.reset();
    text.content_schema.reset();
    return text;
  }
  if (data.content_schema) return *data.content_schema;
  return Schema{};
}

void promote(const OpenApi& document, Response& response, bool read_event_data) {
  MediaTypeDecl* stream = response.content.get(std::string_view("text/event-stream"));
  if (stream == nullptr || stream->schema || !stream->item_schema) return;
  if (read_event_data) {
    if (const Schema* data = described_event_data(document, *stream->item_schema)) {
      // The item schema stays beside it: the comparison with the reference reads which streams took it apart.
      stream->schema = event_data_schema(*data);
      return;
    }
  }
  stream->schema = std::move(stream->item_schema);
  stream->item_schema.reset();
}

}  // namespace

void promote_event_stream_item_schemas(OpenApi& document, bool read_event_data) {
  for (auto& [path, item] : document.paths) {
    for (auto& [method, operation] : path_item_operations(item)) {
      for (auto& [status, response] : operation->responses) promote(document, response, read_event_data);
    }
  }
  for (auto& [name, response] : document.components.responses) promote(document, response, read_event_data);
}

}  // namespace tolvane::openapi
