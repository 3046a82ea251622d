// The JSON Schema (draft 2020-12) of the configuration file, built from the table of configuration keys.
#pragma once

#include <string>

#include "json/value.h"

namespace tolvane::config_schema {

// The whole document; its objects keep the printed order of their keys.
json::Value configuration_schema();

// The document as the `schema` command prints it, without the final line break.
std::string configuration_schema_text();

}  // namespace tolvane::config_schema
