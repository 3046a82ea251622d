// Which multipart properties are sent one part per item.
#pragma once

#include "ir/types/body_property.h"

namespace tolvane::ir {

// A multipart property holding an array that is neither a file, nor a JSON part, nor of a declared content type:
// lowering leaves an array of scalars out of the JSON parts, so that each item is a text part of the property's
// name, as a server reading the array expects.
bool sends_item_parts(const BodyProperty& property, bool multipart);

}  // namespace tolvane::ir
