// Generated names that would hide a name the generated code around them reads: a model field bound before a
// later line of its class reads the module of the same name, a method argument named like a builtin or the
// method's own parameters. They take the "_" suffix of reserved names; every other name stays as it is.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Renames, in place, the model fields and endpoint arguments of the API that would hide such a name.
void escape_hiding_names(LoweredApi& api);

// For a model whose module defers its annotations (a model near a reference cycle): pydantic reads them only
// after the class body has run, in the namespace it left, so a field with a default hides what any annotation of
// the class reads. Renames such fields in place.
void escape_fields_read_after_the_body(Model& model);

}  // namespace tolvane::ir
