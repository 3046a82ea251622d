// Where a value of the raw document stands in the document's text. The raw value tree keeps no positions, so a
// refusal that names a value finds it again in the text: a walk down its members, paid only when refusing.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "document_refusals/raw/spec_text.h"
#include "openapi/read/read_error.h"

namespace tolvane::document_refusals {

// The line and column of the value reached from the root by `steps` (member names, and list indexes in
// decimal), as the typed load places an error about that value: in a YAML text, where the value's node
// starts; in a JSON text that the JSON reader read, the last byte of a scalar and the byte before the bracket
// of an object or array. Nothing when the text does not reach it. The error's message is left empty.
//
// Only reads the text and the YAML composition that reading the value tree made, so it may run beside the
// typed load.
std::optional<openapi::ReadError> value_position(SpecText& text, std::span<const std::string> steps);

}  // namespace tolvane::document_refusals
