// Properties written beside a declared array type, which constrain nothing in JSON Schema.
#include "openapi/passes/array_properties.h"

#include <algorithm>
#include <string>
#include <variant>

#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

// Whether the type admits arrays and nothing but arrays and null, so that properties can apply to no value.
bool only_arrays(const TypeField& type) {
  if (const std::string* single = std::get_if<kTypeFieldSingle>(&type)) return *single == "array";
  const auto& words = std::get<kTypeFieldMultiple>(type);
  return std::ranges::find(words, "array") != words.end() &&
         std::ranges::all_of(words, [](const std::string& word) { return word == "array" || word == "null"; });
}

}  // namespace

void drop_array_properties(OpenApi& document) {
  for_each_schema_place(document, [](Schema& place) {
    walk_schema_tree(place, [](Schema& schema, const SchemaEdge&) {
      if (schema.properties.values.empty() || !schema.ty || !only_arrays(*schema.ty)) return;
      schema.properties = SchemaProperties{};
    });
  });
}

}  // namespace tolvane::openapi
