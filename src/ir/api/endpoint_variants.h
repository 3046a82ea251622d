// The endpoints of a document: every operation of `paths`, split into one method per media type when each
// media type names its own method, and into a streaming and a plain half by a stream condition.
#pragma once

#include <vector>

#include "ir/api/endpoint.h"
#include "ir/api/endpoint_lowering.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// One copy of the operation per media type of its request body, in content order, each with only that media
// type and with the media type's method name (trimmed) as its own; empty unless the content is not empty and
// every media type names a method that is not blank.
std::vector<openapi::Operation> operation_variants_by_media_type(const openapi::Operation& operation);

struct LoweredEndpoints {
  std::vector<Endpoint> endpoints;
  std::vector<ReplacedEndpoint> replaced;
};

// The endpoints in lowering order. A later endpoint with the group path and method name of an earlier one
// takes its place, and the pair is recorded. The definitions the endpoints create are appended to `namespaced`.
LoweredEndpoints lower_endpoints(const EndpointLoweringInputs& inputs, std::vector<NamespacedType>& namespaced);

// Of the pairs with the same group path and definition name only the first stays; the order is kept.
void dedupe_namespaced_types(std::vector<NamespacedType>& namespaced);

}  // namespace tolvane::ir
