// Pass 21: references to component schemas that declare null make the referring schema nullable.
#include "openapi/passes/mark_nullable_references.h"

#include <set>
#include <string>

#include "ir/schema_facts.h"
#include "refs/schema_places.h"

namespace tolvane::openapi {

namespace {

constexpr std::string_view kComponentSchemas = "#/components/schemas/";

void mark(Schema& schema, const std::set<std::string, std::less<>>& nullable) {
  if (schema.reference && schema.reference->starts_with(kComponentSchemas)) {
    const std::string_view after = std::string_view(*schema.reference).substr(kComponentSchemas.size());
    if (nullable.contains(after.substr(0, after.find('/')))) {
      schema.nullable = true;
      schema.reference_nullable = true;
    }
  }
  refs::for_each_child(schema, [&](Schema& child) { mark(child, nullable); });
}

}  // namespace

void mark_nullable_references(OpenApi& document) {
  // Computed before anything changes, so nullability does not travel along chains of references.
  std::set<std::string, std::less<>> nullable;
  for (const auto& [name, schema] : document.components.schemas) {
    if (ir::schema_declares_null(schema) || ir::is_null_typed(schema)) nullable.insert(name);
  }
  if (nullable.empty()) return;
  refs::for_each_schema_place(document, [&](Schema& schema) { mark(schema, nullable); });
}

}  // namespace tolvane::openapi
