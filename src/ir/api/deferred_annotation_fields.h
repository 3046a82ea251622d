// Model fields named like what their class's annotations read, in the modules that defer those annotations.
#pragma once

#include "ir/api/lowered_api.h"
#include "ir/api/type_graph.h"

namespace tolvane::ir {

// A model that refers to a type on a reference cycle, directly or through others, has its module resolve its
// annotations after its class body has run: renames there every field with a default that one of the class's
// annotations reads. `types` is the graph of `api`'s definitions; field names do not change it.
void escape_deferred_annotation_fields(LoweredApi& api, const TypeDefinitionGraph& types);

}  // namespace tolvane::ir
