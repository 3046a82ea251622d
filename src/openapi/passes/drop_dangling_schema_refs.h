// References to component schemas that do not exist are removed and the schema is marked.
#pragma once

#include <string>

#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Each reference removed is added to `warnings` when given, at the place of its schema.
void drop_dangling_schema_refs(OpenApi& document, base::Warnings* warnings = nullptr);

// The warning about a schema whose `reference` was removed because it leads nowhere.
base::Warning dangling_reference_warning(const std::string& place, const std::string& reference);

}  // namespace tolvane::openapi
