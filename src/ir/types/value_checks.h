// Whether an enum value fits the constraints that a narrowing schema adds: enum, const, pattern, lengths and
// a `not` made of those. What cannot be judged is Undecided, never a wrong answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

enum class ValueVerdict : std::uint8_t { Fails, Fits, Undecided };

// Lengths count Unicode scalar values. The pattern is searched for anywhere in the value; a pattern that does
// not compile, or a search beyond the backtracking limit, gives Undecided.
ValueVerdict string_value_fits(std::string_view value, const std::vector<json::Value>* enum_values,
                               const json::Value* const_value, const std::string* pattern,
                               std::optional<std::uint64_t> min_length, std::optional<std::uint64_t> max_length);

// The value against each of the three schemas in order; the first that excludes it gives Fails.
ValueVerdict value_fits_schemas(const openapi::Schema& first, const openapi::Schema& second,
                                const openapi::Schema& third, std::string_view value);

}  // namespace tolvane::ir
