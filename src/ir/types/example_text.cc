// Read by the same JSON reader as the document, so that a value reads back as it was written.
#include "ir/types/example_text.h"

#include <utility>

#include "openapi/json_text/raw_value.h"

namespace tolvane::ir {

std::optional<json::Value> read_example_text(std::string_view text) {
  openapi::json_text::JsonTextReader reader(text);
  auto value = openapi::json_text::read_raw_value(reader);
  if (!value) return std::nullopt;
  if (!reader.finish()) return std::nullopt;
  return std::move(value).value();
}

}  // namespace tolvane::ir
