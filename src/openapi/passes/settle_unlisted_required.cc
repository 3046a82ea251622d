// A `required` that is not a list is settled.
#include "openapi/passes/settle_unlisted_required.h"

#include "openapi/query/schema_places.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::openapi {

namespace {

void settle(Schema& schema) {
  if (!schema.required.is_listed()) {
    const std::optional<std::string_view> type = first_non_null_type(schema);
    if (schema.reference) {
      schema.required = RequiredList();
    } else if ((type && *type == "object") || !schema.properties.values.empty()) {
      // An object whose required properties cannot be told keeps only what describes it.
      Schema settled;
      settled.description = std::move(schema.description);
      settled.nullable = schema.nullable;
      settled.required = RequiredList::unlisted();
      schema = std::move(settled);
    } else {
      schema.required = RequiredList();
    }
  }
  for_each_subschema(schema, [](Schema& child, const SchemaEdge&) { settle(child); });
}

}  // namespace

void settle_unlisted_required(OpenApi& document) { for_each_schema_place(document, settle); }

}  // namespace tolvane::openapi
