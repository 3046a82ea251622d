// A discriminator is dropped where the discriminated extension is false.
#include "openapi/passes/apply_discriminated_flags.h"

#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

void apply(Schema& schema) {
  if (schema.discriminated.pick() == false) schema.discriminator.reset();
  for_each_subschema(schema, [](Schema& child, const SchemaEdge&) { apply(child); });
}

}  // namespace

void apply_discriminated_flags(OpenApi& document) { for_each_schema_place(document, apply); }

}  // namespace tolvane::openapi
