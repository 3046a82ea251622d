// Sub-client packages named like a file or package that the SDK writes itself at their level (the root's
// core/, errors/, client.py, ...; a sub-client's own client.py and types/): they take the "_" suffix of reserved
// names, so that neither replaces the other.
#pragma once

#include "base/warning.h"
#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Renames, in place, every such segment of the API's group paths (sub-clients, endpoints, namespaced types)
// and records each renamed sub-client. A segment whose suffixed name is taken too stays as it is.
void name_subclients_apart(LoweredApi& api);

// One warning per sub-client so renamed: its attribute and package differ from the document's name.
base::Warnings subclients_named_apart_warnings(const LoweredApi& api);

}  // namespace tolvane::ir
