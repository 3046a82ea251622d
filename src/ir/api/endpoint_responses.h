// The response half of an endpoint: whether it streams, its response or stream item type (with the
// response types it needs), its stream mode and its response flags.
#pragma once

#include <optional>
#include <string_view>

#include "ir/api/endpoint_fwd.h"
#include "ir/api/endpoint_scope.h"

namespace tolvane::ir {

// The operation streams: declared so with a success response, or an undeclared event stream.
bool endpoint_streams(const openapi::OpenApi& document, const openapi::Operation& operation);

// The operation declares no streaming, and its success response is offered only as a JSON-lines media type: the
// JSON media type its schema is read from is one (application/x-ndjson, ...), beside no application/json, */*,
// event stream, text or file.
bool streams_json_lines_by_media_type(const openapi::Operation& operation);

// Sets `response_kind.streaming`, and `response_type` or `stream_item_type`; creates response types in the context.
void lower_response(EndpointScope& scope, std::string_view stem, Endpoint& endpoint);

// Sets `stream` and the response flags.
void set_response_fields(const EndpointScope& scope, Endpoint& endpoint);

// An array of a union of items as a list of the union named "{}ResponseItem"; `previous` passes through.
std::optional<TypeRef> union_response_items(std::optional<TypeRef> previous, OperationLoweringContext& context,
                                            std::string_view stem, const openapi::Schema& schema);
// An array of inline objects as a list of the model named "{}ResponseItem"; `previous` passes through.
std::optional<TypeRef> object_response_items(std::optional<TypeRef> previous, OperationLoweringContext& context,
                                             std::string_view stem, const openapi::Schema& schema);

}  // namespace tolvane::ir
