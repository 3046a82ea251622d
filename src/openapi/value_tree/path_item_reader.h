// Reading a path item from a JSON value tree.
#pragma once

#include "cli/result.h"
#include "json/value.h"
#include "openapi/model/open_api.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// The members of the object read as the keys of a path item, with the keys, defaults and extension pairs
// of the YAML reader.
[[nodiscard]] cli::Result<PathItem, ReadError> read_path_item_from_value(const json::Value& value);

}  // namespace tolvane::openapi
