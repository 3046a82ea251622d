// Local names for a name that one module imports from two or more modules, so each import stays reachable.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "emit/python/import_set.h"

namespace tolvane::emit::python {

// For every name imported from two or more modules of the set: (module, name) to the module without its leading
// dots, "." replaced by "_", then "_" and the name ("..core.api_error", "ApiError" gives
// "core_api_error_ApiError"). Names imported from one module only get no entry.
std::map<std::pair<std::string, std::string>, std::string> assign_import_aliases(const ImportSet& imports);

}  // namespace tolvane::emit::python
