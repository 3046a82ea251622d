// A component schema whose type name equals the name of an error class of some operation gets the
// suffix "Body".
#include "openapi/passes/rename_body_collisions.h"

#include <set>

#include "naming/status_codes.h"
#include "naming/words.h"
#include "openapi/passes/component_renames.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::openapi {

std::vector<std::string> operation_type_names(const OpenApi& document) {
  std::vector<std::string> names;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      for (const auto& [key, response] : operation->responses) {
        // The test is on the key's text, so a range such as "2XX" is passed over just like "200".
        if (key.starts_with('2')) continue;
        const std::optional<std::uint16_t> status = naming::parse_status_code(key);
        if (!status) continue;
        if (const std::optional<std::string_view> name = naming::status_error_class_name(*status)) {
          names.emplace_back(*name);
        }
      }
    }
  }
  return names;
}

void rename_body_collisions(OpenApi& document) {
  std::set<std::string> error_classes;
  // The set removes the repeats that operation_type_names keeps when several operations share an
  // error class.
  for (std::string& name : operation_type_names(document)) error_classes.insert(std::move(name));
  SchemaRenames renames;
  for (const auto& [name, schema] : document.components.schemas) {
    // The key is compared in Pascal case, but the suffix goes on the key as written: "not_found"
    // would become "not_foundBody".
    if (!error_classes.contains(naming::pascal_case(name))) continue;
    std::string candidate = name + "Body";
    // If the candidate is already a component, the schema keeps its name. Renames are only
    // gathered here and applied after the loop, so the map is not changed while it is iterated.
    if (!document.components.schemas.contains(candidate)) renames.insert_or_assign(name, std::move(candidate));
  }
  rename_component_schemas(document, renames);
}

}  // namespace tolvane::openapi
