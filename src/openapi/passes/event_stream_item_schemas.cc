// Event-stream responses that give their event schema as `itemSchema` only.
#include "openapi/passes/event_stream_item_schemas.h"

#include "openapi/query/path_item_operations.h"

namespace tolvane::openapi {

namespace {

void promote(Response& response) {
  MediaTypeDecl* stream = response.content.get(std::string_view("text/event-stream"));
  if (stream == nullptr || stream->schema) return;
  stream->schema = std::move(stream->item_schema);
  stream->item_schema.reset();
}

}  // namespace

void promote_event_stream_item_schemas(OpenApi& document) {
  for (auto& [path, item] : document.paths) {
    for (auto& [method, operation] : ir::path_item_operations(item)) {
      for (auto& [status, response] : operation->responses) promote(response);
    }
  }
  for (auto& [name, response] : document.components.responses) promote(response);
}

}  // namespace tolvane::openapi
