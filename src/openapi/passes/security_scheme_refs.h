// Security schemes given as a `$ref` to another entry of the document's `securitySchemes` map.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// For each component security scheme, in map order, whose `$ref` is "#/components/securitySchemes/" followed
// by the key of another entry (verbatim, undecoded) that has no `$ref` itself: (its key, a copy of that
// entry). Chains are not followed.
std::vector<std::pair<std::string, SecurityScheme>> security_scheme_ref_targets(const Components& components);

// Replaces each such scheme by its copy, in place; every target is read as it was before any replacement.
void resolve_security_scheme_refs(OpenApi& document);

}  // namespace tolvane::openapi
