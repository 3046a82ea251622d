// References into the schemas of component parameters, replaced by copies of what they point at.
#include "openapi/passes/parameter_schema_refs.h"

#include <set>
#include <string>
#include <utility>

#include "json/json_pointer.h"
#include "openapi/passes/schema_pointers.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

base::Status inline_parameter_schema_refs(OpenApi& document, const std::filesystem::path& spec) {
  if (document.components.parameters.empty()) return {};
  // A copy holds the references of the parameter schema it was made from, so those are wanted too.
  WantedPointers wanted;
  for (const auto& [name, parameter] : document.components.parameters) {
    if (parameter.schema) collect_wanted_pointers(*parameter.schema, kComponentParametersPrefix, wanted);
  }
  for_each_schema_place(document, [&](Schema& schema) {
    collect_wanted_pointers(schema, kComponentParametersPrefix, wanted);
  });
  SchemaPointerMap map;
  for (const auto& [name, parameter] : document.components.parameters) {
    if (!parameter.schema) continue;
    collect_schema_pointers(*parameter.schema,
                            std::string(kComponentParametersPrefix) + json::pointer_token(name) + "/schema",
                            wanted, map);
  }
  if (map.empty()) return {};
  CopyBudget budget;
  std::set<std::string> decoded;
  for_each_schema_place(document, [&](Schema& schema) {
    ReferencesInProgress in_progress;
    replace_pointer_refs(schema, kComponentParametersPrefix, map, in_progress, budget, &decoded);
  });
  note_decoded_pointer_refs(document, std::move(decoded));
  if (budget.exhausted()) return copy_limit_error(spec, "references into the schemas of component parameters");
  return {};
}

}  // namespace tolvane::openapi
