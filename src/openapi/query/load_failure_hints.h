// What a document that does not read may be told beyond the reader's message: two shapes that the readers
// refuse with a message that names neither the place nor the fix.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace tolvane::openapi {

// "; ..." naming the first `type` list below `node` that holds a YAML null (an unquoted `null`, which is no type
// name), at its place (`place` names `node`, and may be empty), with the list written as it reads; nothing when
// there is none.
std::optional<std::string> unquoted_null_type_hint(const json::Value& node, std::string_view place);

// "; ..." naming the first key below `node` written with no value (a YAML null) where the document's objects hold
// none (values, defaults, examples and extensions aside), at its place (`place` names `node`, and may be empty),
// with the fix: most often the entries meant below it are indented one level too little. Nothing when there is none.
std::optional<std::string> null_entry_hint(const json::Value& node, std::string_view place);

// "; ..." naming the first map of the document's `components` written as one `$ref`, which is read only as
// written in place, with the fix; nothing when there is none.
std::optional<std::string> components_map_ref_hint(const json::Value& document);

}  // namespace tolvane::openapi
