// Responses given as references to component responses take the component's description and content.
#include "openapi/passes/response_refs.h"

#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

void inline_response_refs(OpenApi& document) {
  // Components are read from a copy taken before the loop, so the pointers into it do not depend
  // on the document being edited.
  const auto snapshot = document.components.responses;
  for (auto& [path, item] : document.paths) {
    for (auto& [method, operation] : ir::path_item_operations(item)) {
      for (auto& [status, response] : operation->responses) {
        if (!response.reference) continue;
        const std::optional<std::string_view> name = rest_after_prefix(*response.reference, kComponentResponsesPrefix);
        // The whole rest is the lookup key; a reference with another prefix or an unknown name
        // leaves its response untouched.
        if (!name) continue;
        const Response* component = snapshot.get(*name);
        if (component == nullptr) continue;
        // Content is replaced, not merged, so media types declared beside the reference are lost.
        response.content = component->content;
        response.description = component->description;
      }
    }
  }
}

}  // namespace tolvane::openapi
