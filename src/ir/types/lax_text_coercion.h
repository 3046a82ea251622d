// Texts that pydantic turns into a value of another kind when it validates a str as a primitive outside strict
// mode: "true" as a bool, "1" as an int, "0" as a datetime. Union members are tried that way, in order, when no
// member takes a value as it is, and a str enum takes no str as it is when the SDK validates Python objects.
#pragma once

#include <string_view>

#include "ir/types/type_ref.h"

namespace tolvane::ir {

// Whether pydantic 1 or 2 takes the text as a value of the primitive that is no longer that text. A str or Any
// keeps every text, and the bool literals take none.
bool lax_mode_converts_text(PrimitiveKind kind, std::string_view text);

}  // namespace tolvane::ir
