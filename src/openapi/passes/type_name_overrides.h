// Component schemas that ask for another type name through their type-name extension.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// The type name a schema asks for: x-tolvane-type-name when it is not blank, else x-vorn-type-name when
// not blank, with every "/" and "~" replaced by one space; none without one.
std::optional<std::string> schema_type_name_override(const Schema& schema);

// Each component schema with an override different from its key is renamed to it, with
// rename_component_schemas.
void apply_type_name_overrides(OpenApi& document);

}  // namespace tolvane::openapi
