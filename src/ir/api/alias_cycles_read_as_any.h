// A union type alias on a cycle of aliases alone (the JSON value pattern: a value that is a text, a number, a list
// of values or a map of values) makes no SDK: an alias is bound only once its module has imported what it names,
// and pydantic builds a recursive type only through a class. The references that close such a cycle are read as
// any value instead, as `{}` in their place would be: every payload still parses, whole.
#pragma once

#include <string>

#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// Writes each `$ref` to the component schema `alias_key` within the component schema `closing_key` as `{}`.
// Returns whether any was.
bool read_references_as_any(openapi::OpenApi& document, const std::string& closing_key, const std::string& alias_key);

// The warning for a cycle so broken: `cycle` as "A → B → A".
base::Warning cycle_read_as_any_warning(const std::string& closing_key, const std::string& alias_key,
                                        const std::string& cycle);

}  // namespace tolvane::ir
