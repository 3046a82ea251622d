// Properties written beside a declared array type, which constrain nothing in JSON Schema.
#include "openapi/passes/array_properties.h"

#include "openapi/query/schema_places.h"
#include "openapi/query/schema_predicates.h"

namespace tolvane::openapi {

void drop_array_properties(OpenApi& document) {
  for_each_schema_place(document, [](Schema& place) {
    walk_schema_tree(place, [](Schema& schema, const SchemaEdge&) {
      if (schema.properties.values.empty() || first_non_null_type(schema) != "array") return;
      schema.properties = SchemaProperties{};
    });
  });
}

}  // namespace tolvane::openapi
