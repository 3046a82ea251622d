// Request bodies given as references to component request bodies, and request-body schemas that are only a
// one-member union.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// For every operation of `paths` with a request body: a `$ref` "#/components/requestBodies/{rest}" naming
// a component makes the body a copy of that component, marked as inlined from a component. Then each
// media-type schema of the body that holds nothing but a oneOf (else anyOf) of exactly one member, beside
// texts and flags that do not shape the type, becomes that member.
void inline_request_body_refs(OpenApi& document);

}  // namespace tolvane::openapi
