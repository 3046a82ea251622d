// Responses given as references to component responses take the component's description and content.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// For every response of the operations of `paths` whose `$ref` is "#/components/responses/{rest}" with the
// whole rest a component response: its content and description become copies of the component's (the
// description absent when the component has none); its `$ref` stays.
void inline_response_refs(OpenApi& document);

}  // namespace tolvane::openapi
