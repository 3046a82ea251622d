// The payload models of webhooks: an inline JSON body of a webhook operation becomes a root definition,
// named after its method and group when the operation names both, else after its method and key.
#pragma once

#include <string>
#include <vector>

#include "ir/types/lowering_state.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// A payload type that belongs to the types package of a sub-client.
struct PayloadNamespace {
  std::string type_name;
  std::string group_path;
};

// Lowers the payloads into the state, webhooks in document order; gives the namespaces of the named ones.
std::vector<PayloadNamespace> lower_webhook_payloads(const openapi::OpenApi& document, LoweringState& state);

}  // namespace tolvane::ir
