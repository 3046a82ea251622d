// Client methods named like a module or builtin that a later line of their own class body reads when the class is
// defined: the parameter and return annotations of the methods after it (`core.File`, `typing.Optional[...]`,
// `str`, `dt.date`), a streaming raw method's `contextlib` decorator, the `property` decorator of the sub-client
// attributes after the methods. Bound first, the method would hide that name and the module would not import.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Gives each such method the "_" suffix of reserved names (more while its client already has that name), and
// records it in `api.renamed_methods` with the name it hides. Every other method keeps its name.
void escape_methods_hiding_class_reads(LoweredApi& api);

}  // namespace tolvane::ir
