// Request bodies given as references to component request bodies, and request-body schemas that are only a
// one-member union or an allOf of one reference.
#pragma once

#include "base/departure_options.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// For every operation of `paths` with a request body: a `$ref` "#/components/requestBodies/{rest}" naming
// a component makes the body a copy of that component, marked as inlined from a component. Then each
// media-type schema of the body that holds nothing but a oneOf (else anyOf) of exactly one member, beside
// texts and flags that do not shape the type, becomes that member. On a method that sends a body whose media
// types are all JSON, a schema that holds nothing but an allOf of one reference, beside texts, becomes that
// reference (a departure of `departures`' choosing).
void inline_request_body_refs(OpenApi& document, const base::DepartureOptions& departures);

}  // namespace tolvane::openapi
