// Union members that hold enum texts placed before the members that would convert those texts.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// The SDK validates Python objects, where a str enum or literal takes no str as it is; pydantic then tries the
// members in order outside strict mode, and an earlier bool, number or date takes "true", "1" or "0" as its own
// value, so the enum's value is lost. Each union member that holds only enum or literal texts (through Optional,
// List, Dict and aliases) and has a text that an earlier member converts moves to just before the first such
// member. A union where no text is converted keeps its order. Changes, in place, every type that the SDK
// validates: the definitions' and the response, stream, page item and error types of the endpoints.
void place_enum_members_before_converting_members(LoweredApi& api);

}  // namespace tolvane::ir
