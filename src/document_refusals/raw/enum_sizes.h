// An enum too large for its SDK: each value becomes a member of its class and a parameter of its `visit`
// method, about 130 bytes of Python each, and ruff holds the whole module (and its syntax tree, some 40 times
// that) in memory to format it. A million values make a 125 MB module that takes ruff 5 GB and half a minute.
#pragma once

#include <cstddef>

#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// Far above the largest enums of real documents (country, currency, language and time zone codes have a few
// hundred to some thousands of values); the module of an enum this size is about 13 MB.
inline constexpr std::size_t kMostEnumValues = 100000;

// The first schema of the document (in document order; example, default and extension values are not schemas)
// whose `enum` holds more than kMostEnumValues values, as one line naming its place and the count, or none.
Refused check_enum_sizes(const json::Value& document);

}  // namespace tolvane::document_refusals
