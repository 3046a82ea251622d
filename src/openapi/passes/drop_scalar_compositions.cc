// Empty compositions are removed; scalar-typed schemas lose their compositions.
#include "openapi/passes/drop_scalar_compositions.h"

#include "openapi/query/schema_places.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::openapi {

namespace {

// Works down each schema tree, cleaning a schema before its children, so the members of a
// discarded composition are never visited.
void drop(Schema& schema) {
  for (Box<std::vector<Schema>>* list : {&schema.one_of, &schema.any_of, &schema.all_of}) {
    if (*list && (*list)->empty()) list->reset();
  }
  if (first_type_is_primitive(schema)) {
    // Empty lists are already gone here, so a primitive schema with `oneOf: []` is not marked; the
    // mark must be set before the resets below.
    if (schema.one_of || schema.any_of || schema.all_of) schema.discarded_composition = true;
    schema.one_of.reset();
    schema.any_of.reset();
    schema.all_of.reset();
  }
  for_each_subschema(schema, [](Schema& child, const SchemaEdge&) { drop(child); });
}

}  // namespace

void drop_scalar_compositions(OpenApi& document) { for_each_schema_place(document, drop); }

}  // namespace tolvane::openapi
