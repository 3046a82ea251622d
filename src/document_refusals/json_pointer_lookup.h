// The one way the raw-document checks resolve a local reference: a JSON pointer looked up in the raw tree.
#pragma once

#include <string_view>

#include "json/value.h"

namespace tolvane::document_refusals {

// The value that the pointer (a local reference without its "#") names, or null when there is none. The empty
// pointer names the document; any other must begin with "/" and is split at every later "/", each segment
// decoded "~1" to "/", then "~0" to "~". An object step takes the member with exactly that key (the empty key
// too); an array step takes decimal digits (a leading "+" and zeros allowed) below the array's length. A null
// member is a target like any other.
const json::Value* lookup_json_pointer(const json::Value& document, std::string_view pointer);

// The target of a local reference text "#...": the pointer after the "#"; null when the text is empty, does
// not begin with "#" or names nothing.
const json::Value* lookup_local_reference(const json::Value& document, std::string_view reference);

}  // namespace tolvane::document_refusals
