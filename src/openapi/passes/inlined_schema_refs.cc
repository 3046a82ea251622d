// Response schemas that refer to an alias of a schema taken from another document, pointed at that schema.
#include "openapi/passes/inlined_schema_refs.h"

#include <unordered_set>

#include "json/ordered_map.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

namespace {

// The last name reached from `start` by following the first segment of each component's reference; the
// chain stops before returning to `start` and before any name it already reached.
std::string alias_chain_end(const json::OrderedMap<std::string, Schema>& schemas, const std::string& start) {
  std::string current = start;
  std::unordered_set<std::string> reached = {start};
  for (;;) {
    const Schema* schema = schemas.get(current);
    if (schema == nullptr || !schema->reference) return current;
    const std::optional<std::string_view> next = component_schema_ref_name(*schema->reference);
    if (!next || *next == start || reached.contains(std::string(*next))) return current;
    current = std::string(*next);
    reached.insert(current);
  }
}

}  // namespace

void rewrite_inlined_schema_refs(OpenApi& document, const std::set<std::string>& inlined_schema_names) {
  if (inlined_schema_names.empty()) return;
  json::OrderedMap<std::string, std::string> chain_ends;
  for (const auto& [name, schema] : document.components.schemas) {
    std::string end = alias_chain_end(document.components.schemas, name);
    if (end != name && inlined_schema_names.contains(end)) chain_ends.insert_or_assign(name, std::move(end));
  }
  if (chain_ends.empty()) return;
  for (auto& [path, item] : document.paths) {
    for (auto& [method, operation] : ir::path_item_operations(item)) {
      for (auto& [status, response] : operation->responses) {
        for (auto& [media_type, declaration] : response.content) {
          if (!declaration.schema || !declaration.schema->reference) continue;
          const std::optional<std::string_view> name = component_schema_ref_name(*declaration.schema->reference);
          if (!name) continue;
          if (const std::string* end = chain_ends.get(*name)) {
            declaration.schema->reference = component_schema_ref(*end);
          }
        }
      }
    }
  }
}

}  // namespace tolvane::openapi
