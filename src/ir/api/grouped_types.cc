// Root definitions that move to the types package of a sub-client.
#include "ir/api/grouped_types.h"

#include <set>
#include <string>

#include "openapi/query/operation_groups.h"
#include "openapi/query/schema_predicates.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

// Moves the first root definition of that name to the namespaced pairs under the group path.
void move_definition(std::string_view name, const std::string& group_path, std::vector<TypeDefinition>& root,
                     std::vector<NamespacedType>& namespaced) {
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (type_name_of(*it) != name) continue;
    namespaced.push_back(NamespacedType{std::move(*it), group_path});
    root.erase(it);
    return;
  }
}

}  // namespace

void dedupe_definitions_last_wins(std::vector<TypeDefinition>& definitions) {
  std::set<std::string> seen;
  std::vector<TypeDefinition> kept;
  for (auto it = definitions.rbegin(); it != definitions.rend(); ++it) {
    if (seen.insert(type_name_of(*it)).second) kept.push_back(std::move(*it));
  }
  definitions.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
}

std::optional<std::string> schema_group_path(const openapi::Schema& schema) {
  if (const auto segments = openapi::schema_sdk_group_segments(schema)) return openapi::segments_group_path(*segments);
  if (!schema.x_tags || !schema.x_tags->is_array()) return std::nullopt;
  for (const json::Value& element : schema.x_tags->as_array()) {
    if (!element.is_text()) continue;
    const std::string_view tag = platform::trim_white_space(element.as_text());
    if (!tag.empty()) return openapi::module_segment_name(tag);
  }
  return std::nullopt;
}

void move_grouped_types(const openapi::OpenApi& document, const std::vector<PayloadNamespace>& payloads,
                        std::vector<TypeDefinition>& root, std::vector<NamespacedType>& namespaced) {
  for (const auto& [key, schema] : document.components.schemas) {
    const std::optional<std::string> group = schema_group_path(schema);
    if (!group || group->empty()) continue;
    move_definition(openapi::schema_ref_type_name("#/components/schemas/" + key), *group, root, namespaced);
  }
  for (const PayloadNamespace& payload : payloads) {
    move_definition(payload.type_name, payload.group_path, root, namespaced);
  }
}

}  // namespace tolvane::ir
