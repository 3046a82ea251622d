// Parameter references resolved, and path-level parameters merged into every operation of their path item.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

using ParameterComponents = json::OrderedMap<std::string, Parameter>;

// A copy of the component parameter that "#/components/parameters/{rest}" names (the whole rest, undecoded;
// the component's own `$ref` kept and not followed), or a copy of the parameter itself.
Parameter resolve_parameter_ref(const Parameter& parameter, const ParameterComponents& snapshot);

// For every path item of `paths`: each operation's parameters become the resolved path-level parameters,
// with each resolved operation-level parameter replacing the one of the same name and location in place
// or appended; the path item's own list becomes empty.
void inline_parameter_refs(OpenApi& document);

}  // namespace tolvane::openapi
