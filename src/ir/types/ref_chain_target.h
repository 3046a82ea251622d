// The object schema a chain of references ends at, for reading the fields of the model it lowers to.
#pragma once

#include <vector>

#include "ir/types/lowering_state.h"
#include "ir/types/type_definition.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The object schema at the end of a chain of references, or the schema itself; see the definition.
const openapi::Schema& resolve_ref_chain(const openapi::Schema& schema, const ComponentSchemas* component_schemas,
                                         const std::vector<TypeDefinition>& definitions);

}  // namespace tolvane::ir
