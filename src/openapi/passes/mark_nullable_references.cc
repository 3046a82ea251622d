// References to component schemas that declare null make the referring schema nullable.
#include "openapi/passes/mark_nullable_references.h"

#include <set>
#include <string>

#include "openapi/query/reference_text.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_predicates.h"

namespace tolvane::openapi {

namespace {

void mark(Schema& schema, const std::set<std::string, std::less<>>& nullable) {
  if (const std::optional<std::string_view> name =
          schema.reference ? component_schema_ref_name(*schema.reference) : std::nullopt) {
    if (nullable.contains(*name)) {
      schema.nullable = true;
      schema.reference_nullable = true;
    }
  }
  for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) { mark(child, nullable); });
}

}  // namespace

void mark_nullable_references(OpenApi& document) {
  // Computed before anything changes, so nullability does not travel along chains of references.
  std::set<std::string, std::less<>> nullable;
  for (const auto& [name, schema] : document.components.schemas) {
    if (schema_declares_null(schema) || is_null_typed(schema)) nullable.insert(name);
  }
  if (nullable.empty()) return;
  for_each_schema_place(document, [&](Schema& schema) { mark(schema, nullable); });
}

}  // namespace tolvane::openapi
