// TEMPORARY until the shared renaming lands: applies a map of old to new component-schema names.
#pragma once

#include <string>

#include "json/ordered_map.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

using RenameMap = json::OrderedMap<std::string, std::string>;

void rename_component_schemas(OpenApi& document, const RenameMap& renames);

}  // namespace tolvane::openapi
