// The target of a local reference text in the raw document.
#pragma once

#include <string_view>

#include "json/value.h"

namespace tolvane::document_refusals {

// The target of a local reference text "#...": the JSON pointer after the "#" (lookup_json_pointer); null when
// the text is empty, does not begin with "#" or names nothing.
const json::Value* lookup_local_reference(const json::Value& document, std::string_view reference);

}  // namespace tolvane::document_refusals
