// Empty compositions are removed; scalar-typed schemas lose their compositions.
#include "openapi/passes/drop_scalar_compositions.h"

#include "openapi/query/schema_places.h"
#include "openapi/query/schema_predicates.h"

namespace tolvane::openapi {

namespace {

bool is_scalar_typed(const Schema& schema) {
  const std::optional<std::string_view> type = first_non_null_type(schema);
  return type && is_primitive_type_word(*type);
}

void drop(Schema& schema) {
  for (Box<std::vector<Schema>>* list : {&schema.one_of, &schema.any_of, &schema.all_of}) {
    if (*list && (*list)->empty()) list->reset();
  }
  if (is_scalar_typed(schema)) {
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
