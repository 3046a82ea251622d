// Component schemas that ask for another type name through their type-name extension.
#include "openapi/passes/type_name_overrides.h"

#include "openapi/passes/component_renames.h"

namespace tolvane::openapi {

std::optional<std::string> schema_type_name_override(const Schema& schema) {
  const auto& picked = schema.type_name.pick_name();
  if (!picked || is_blank(*picked)) return std::nullopt;
  std::string name = *picked;
  for (char& c : name) {
    // In a JSON pointer "/" separates segments and "~" starts an escape. Each one becomes its own
    // space, so "a/b~c" gives "a b c".
    if (c == '/' || c == '~') c = ' ';
  }
  return name;
}

void apply_type_name_overrides(OpenApi& document) {
  SchemaRenames renames;
  for (const auto& [key, schema] : document.components.schemas) {
    std::optional<std::string> name = schema_type_name_override(schema);
    // Renames are only collected here and applied in one call after the loop, so the map is not
    // changed while it is iterated. An override equal to the key needs no rename.
    if (name && *name != key) renames.insert_or_assign(key, std::move(*name));
  }
  rename_component_schemas(document, renames);
}

}  // namespace tolvane::openapi
