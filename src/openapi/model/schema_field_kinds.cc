// The `examples` folding.
#include "openapi/model/schema_field_kinds.h"

namespace tolvane::openapi {

// Flattens the accepted shapes of `examples` into one list: examples_from_value chooses by JSON
// kind and passes objects here, where the example names are dropped.
std::vector<json::Value> example_values_from_map_entries(const json::Object& entries) {
  std::vector<json::Value> values;
  values.reserve(entries.size());
  for (const auto& [name, entry] : entries) {
    if (entry.is_object()) {
      const json::Value* value = entry.as_object().get("value");
      // The null keeps one result for each entry.
      values.push_back(value ? *value : json::Value::null());
    } else {
      values.push_back(entry);
    }
  }
  return values;
}

std::vector<json::Value> examples_from_value(json::Value value) {
  switch (value.kind()) {
    case json::ValueKind::Null: return {};
    // Items stay whole: an object inside an array is not unwrapped.
    case json::ValueKind::Array: return std::move(value.as_array());
    case json::ValueKind::Object: return example_values_from_map_entries(value.as_object());
    default: {
      std::vector<json::Value> one;
      one.push_back(std::move(value));
      return one;
    }
  }
}

}  // namespace tolvane::openapi
