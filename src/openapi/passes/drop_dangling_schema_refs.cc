// Pass 14: references to component schemas that do not exist are removed and the schema is marked.
#include "openapi/passes/drop_dangling_schema_refs.h"

#include <set>
#include <string>

#include "openapi/passes/component_pointer.h"
#include "refs/schema_places.h"

namespace tolvane::openapi {

namespace {

constexpr std::string_view kComponentSchemas = "#/components/schemas/";

void drop(Schema& schema, const std::set<std::string, std::less<>>& names) {
  if (schema.reference && schema.reference->starts_with(kComponentSchemas)) {
    const std::string_view after = std::string_view(*schema.reference).substr(kComponentSchemas.size());
    // The name is taken as written, without pointer decoding.
    if (!names.contains(after.substr(0, after.find('/')))) {
      schema.reference.reset();
      schema.unresolved_reference = true;
    }
  }
  refs::for_each_child(schema, [&](Schema& child) { drop(child, names); });
}

}  // namespace

void drop_dangling_schema_refs(OpenApi& document) {
  std::set<std::string, std::less<>> names;
  for (std::string& name : component_schema_names(document.components.schemas)) names.insert(std::move(name));
  refs::for_each_schema_place(document, [&](Schema& schema) { drop(schema, names); });
}

}  // namespace tolvane::openapi
