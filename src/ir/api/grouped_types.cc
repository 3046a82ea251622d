// Root definitions that move to the types package of a sub-client.
#include "ir/api/grouped_types.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "ir/types/type_definition.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

// Moves the first root definition of that name to the namespaced pairs under the group path.
void move_definition(std::string_view name, const std::string& group_path, std::vector<TypeDefinition>& root,
                     std::vector<NamespacedType>& namespaced) {
  // Only the first match moves. Erasing makes `it` invalid, so the loop has to end right after it.
  // A name that is not in the root leaves both lists as they are.
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (type_name_of(*it) != name) continue;
    namespaced.push_back(NamespacedType{std::move(*it), group_path});
    root.erase(it);
    return;
  }
}

}  // namespace

namespace {

// A component that is only a `$ref` to another whose key gives the same type name (`date_range` to `dateRange`)
// lowers to an alias of its own name: the two keys name one schema, and the other definition is its type.
bool is_alias_of_itself(const TypeDefinition& definition) {
  const auto* alias = std::get_if<Alias>(&definition);
  if (alias == nullptr) return false;
  // The target has to be the named type itself; one wrapped in an optional or a list does not
  // count.
  const auto* named = alias->target.get_if<NamedType>();
  return named != nullptr && named->name == alias->type_name;
}

// An alias goes only if a real definition of its name is in the list, before or after it;
// otherwise it stays, so that the name keeps a definition.
void drop_aliases_of_themselves(std::vector<TypeDefinition>& definitions) {
  if (std::none_of(definitions.begin(), definitions.end(), is_alias_of_itself)) return;
  std::set<std::string_view> defined;
  for (const TypeDefinition& definition : definitions) {
    if (!is_alias_of_itself(definition)) defined.insert(type_name_of(definition));
  }
  // Owned copies, since `erase_if` moves definitions while its predicate still runs, and the views
  // in `defined` point into them.
  std::set<std::string> dropped;
  for (const TypeDefinition& definition : definitions) {
    if (is_alias_of_itself(definition) && defined.contains(type_name_of(definition))) {
      dropped.insert(type_name_of(definition));
    }
  }
  std::erase_if(definitions, [&](const TypeDefinition& definition) {
    return is_alias_of_itself(definition) && dropped.contains(type_name_of(definition));
  });
}

}  // namespace

// Aliases of themselves go first, else one that stands last would win over the real definition of
// its name.
std::vector<std::string> dedupe_definitions_last_wins(std::vector<TypeDefinition>& definitions) {
  drop_aliases_of_themselves(definitions);
  std::map<std::string, const TypeDefinition*> last;
  std::set<std::string> differing;
  std::vector<TypeDefinition> kept;
  kept.reserve(definitions.size());  // `last` points into it
  for (auto it = definitions.rbegin(); it != definitions.rend(); ++it) {
    const auto [found, added] = last.try_emplace(type_name_of(*it), &*it);
    // Walking from the back, the first definition met of a name is its last one. It is moved to
    // `kept`, so the map entry must then point there and not at the emptied source. Each earlier
    // definition is compared with that kept one.
    if (added) {
      kept.push_back(std::move(*it));
      found->second = &kept.back();
    } else if (differ_beyond_documentation(*found->second, *it)) {
      differing.insert(found->first);
    }
  }
  // `kept` is in reverse: A1, B, A2 gives A2, B there and B, A2 here. The pointers in `last` reach
  // emptied definitions from here on.
  definitions.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
  std::vector<std::string> replaced;
  for (const TypeDefinition& definition : definitions) {
    if (differing.contains(type_name_of(definition))) replaced.push_back(type_name_of(definition));
  }
  return replaced;
}

std::optional<std::string> schema_group_path(const openapi::Schema& schema) {
  // A group extension decides alone: even where its path is empty, the tags are not read.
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
    // An empty path means the root, so the definition stays there.
    if (!group || group->empty()) continue;
    // Where two keys give one type name, the first with a group takes the definition and the
    // second finds none.
    move_definition(openapi::schema_ref_type_name(openapi::component_schema_ref(key)), *group, root, namespaced);
  }
  // Schemas have gone first, so a payload type that is also a grouped component keeps the schema's
  // group.
  for (const PayloadNamespace& payload : payloads) {
    move_definition(payload.type_name, payload.group_path, root, namespaced);
  }
}

}  // namespace tolvane::ir
