// The one way the raw-document refusals resolve a local reference: a JSON pointer looked up in the tree.
#pragma once

#include <string_view>

#include "json/value.h"

namespace tolvane::document_refusals {

// The value the pointer (a local reference without its "#") names, or null. The empty pointer names the
// whole tree; any other pointer must begin with "/". Each segment is decoded ("~1" to "/", then "~0" to "~")
// and steps into an object by its exact key or into an array by a decimal index (an optional "+" and leading
// zeros allowed) below its length.
const json::Value* lookup_json_pointer(const json::Value& tree, std::string_view pointer);

}  // namespace tolvane::document_refusals
