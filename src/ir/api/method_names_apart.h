// Methods that would share a name in one client: two operations that give one method name, or a method named like
// a sub-client of its client. Either way the client object would keep only one of them, and an operation would be
// lost; the later method is named apart instead.
#pragma once

#include <string>
#include <vector>

#include "base/warning.h"
#include "ir/api/endpoint_fwd.h"
#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Renames, in endpoint order, each endpoint whose method name an earlier endpoint of its group has, a sub-client
// of its group has (`subclient_paths`, "/"-joined, as finally written), or its client class binds itself
// (`with_raw_response`, `__init__`, `_client_wrapper`, `_raw_client`, a sub-client's `_{name}`), to the name
// followed by `_2` (`_3`, ... while that is taken by any of them), and returns what it renamed. Endpoints without a
// name keep none.
std::vector<RenamedMethod> name_methods_apart(std::vector<Endpoint>& endpoints,
                                              const std::vector<std::string>& subclient_paths);

// One warning at each renamed method's operation, naming the method it gives and the extension that chooses
// another name.
base::Warnings renamed_method_warnings(const LoweredApi& api);

}  // namespace tolvane::ir
