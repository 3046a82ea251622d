// Schemas recorded under their JSON pointers, and references under a prefix replaced by copies of them.
#include "openapi/passes/schema_pointers.h"

#include "openapi/passes/schema_walker.h"

namespace tolvane::openapi {

void collect_schema_pointers(const Schema& schema, const std::string& pointer, SchemaPointerMap& map) {
  map.insert_or_assign(pointer, schema);
  for_each_subschema(schema, [&](const Schema& child, const SchemaEdge& edge) {
    collect_schema_pointers(child, pointer + schema_edge_pointer(edge), map);
  });
}

void replace_pointer_refs(Schema& schema, std::string_view prefix, const SchemaPointerMap& map,
                          ReferencesInProgress& in_progress) {
  walk_schema_tree(schema, [&](Schema& s, const SchemaEdge&) {
    if (!s.reference || !s.reference->starts_with(prefix)) return Walk::Descend;
    const std::string reference = *s.reference;
    if (in_progress.contains(reference)) return Walk::Skip;
    const auto target = map.find(reference);
    if (target != map.end()) {
      in_progress.insert(reference);
      s = target->second;
      replace_pointer_refs(s, prefix, map, in_progress);
      in_progress.erase(reference);
    }
    return Walk::Skip;
  });
}

}  // namespace tolvane::openapi
