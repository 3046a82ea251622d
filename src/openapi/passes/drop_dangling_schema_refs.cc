// Pass 14: references to component schemas that do not exist are removed and the schema is marked.
#include "openapi/passes/drop_dangling_schema_refs.h"

#include <set>
#include <string>

#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

void drop(Schema& schema, const std::set<std::string, std::less<>>& names) {
  if (const std::optional<std::string_view> name =
          schema.reference ? component_schema_ref_name(*schema.reference) : std::nullopt) {
    // The name is taken as written, without pointer decoding.
    if (!names.contains(*name)) {
      schema.reference.reset();
      schema.unresolved_reference = true;
    }
  }
  for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) { drop(child, names); });
}

}  // namespace

void drop_dangling_schema_refs(OpenApi& document) {
  std::set<std::string, std::less<>> names;
  for (std::string& name : component_schema_names(document.components.schemas)) names.insert(std::move(name));
  for_each_schema_place(document, [&](Schema& schema) { drop(schema, names); });
}

}  // namespace tolvane::openapi
