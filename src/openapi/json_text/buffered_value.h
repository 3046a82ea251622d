// Buffered content read from JSON text: the copy of one value that an untagged form tries its shapes on.
#pragma once

#include "openapi/json_text/json_text_reader.h"
#include "openapi/read/buffered_node.h"

namespace tolvane::openapi::json_text {

// One value of any shape as buffered content: null becomes unit, numbers are classified and converted
// (unsigned, signed or float), strings and keys become texts, objects keep every member in text order
// (a repeated key twice). Every array and object inside takes a nesting level.
JsonTextResult<BufferedNode> read_buffered_value(JsonTextReader& reader);

}  // namespace tolvane::openapi::json_text
