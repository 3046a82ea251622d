// References into the schemas of component parameters, replaced by copies of what they point at.
#include "openapi/passes/parameter_schema_refs.h"

#include "openapi/passes/reference_text.h"
#include "openapi/passes/schema_places.h"
#include "openapi/passes/schema_pointers.h"

namespace tolvane::openapi {

void inline_parameter_schema_refs(OpenApi& document) {
  SchemaPointerMap map;
  for (const auto& [name, parameter] : document.components.parameters) {
    if (!parameter.schema) continue;
    collect_schema_pointers(*parameter.schema,
                            std::string(kComponentParametersPrefix) + pointer_token(name) + "/schema", map);
  }
  if (map.empty()) return;
  for_each_schema_place(document, [&](Schema& schema) {
    ReferencesInProgress in_progress;
    replace_pointer_refs(schema, kComponentParametersPrefix, map, in_progress);
  });
}

}  // namespace tolvane::openapi
