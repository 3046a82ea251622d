// The facts usage examples read from an endpoint, gathered in one place from the endpoint's own fields.
#pragma once

#include "ir/api/endpoint_fwd.h"
#include "ir/api/example_facts.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// Read from the finished endpoint; see the definition for which field holds each fact.
EndpointExampleFacts endpoint_example_facts(const openapi::OpenApi& document, const openapi::Operation& operation,
                                            const Endpoint& endpoint);

}  // namespace tolvane::ir
