// Whether an endpoint carries a referenced component's properties as its own body properties.
#include "name_refusals/inlined_body_reference.h"

#include <variant>

#include "ir/api/endpoint.h"

namespace tolvane::name_refusals {

bool inlines_body_reference(const ir::LoweredApi& api, std::string_view method, std::string_view path_key) {
  for (const ir::Endpoint& endpoint : api.endpoints) {
    // The endpoint's path is the base path followed by the path key.
    if (endpoint.request_method != method || !endpoint.path.ends_with(path_key)) continue;
    if (endpoint.body && std::holds_alternative<ir::InlineBody>(*endpoint.body)) return true;
  }
  return false;
}

}  // namespace tolvane::name_refusals
