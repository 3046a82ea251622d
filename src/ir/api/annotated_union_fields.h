// Fields whose type is a union that pydantic tells apart by its discriminator. The union's annotation carries a
// pydantic Field of its own, and pydantic 1 refuses a field that has a second one as its value ("cannot specify
// `Annotated` and value `Field`s together"), so such a field's declaration must give none.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Marks, in every model and union variant of the API, each field whose type (through aliases, not through
// Optional or a list) is such a union.
void mark_annotated_union_fields(LoweredApi& api);

}  // namespace tolvane::ir
