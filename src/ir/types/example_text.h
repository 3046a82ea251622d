// The examples that lowering keeps as compact JSON text, read back as values.
#pragma once

#include <optional>
#include <string_view>

#include "json/value.h"

namespace tolvane::ir {

// The value the text holds; none when it is not one JSON value alone.
std::optional<json::Value> read_example_text(std::string_view text);

}  // namespace tolvane::ir
