// Schemas recorded under their JSON pointers, and references under a prefix replaced by copies of them.
#include "openapi/passes/schema_pointers.h"

#include "openapi/query/schema_walker.h"

namespace tolvane::openapi {

void collect_wanted_pointers(const Schema& schema, std::string_view prefix, WantedPointers& wanted) {
  walk_schema_tree(schema, [&](const Schema& s, const SchemaEdge&) {
    if (s.reference && s.reference->starts_with(prefix)) wanted.insert(*s.reference);
  });
}

void collect_schema_pointers(const Schema& schema, const std::string& pointer, const WantedPointers& wanted,
                             SchemaPointerMap& map) {
  if (wanted.empty()) return;
  if (wanted.contains(pointer)) map.insert_or_assign(pointer, schema);
  for_each_subschema(schema, [&](const Schema& child, const SchemaEdge& edge) {
    collect_schema_pointers(child, pointer + schema_edge_pointer(edge), wanted, map);
  });
}

namespace {

std::size_t schema_count(const Schema& schema) {
  std::size_t count = 0;
  walk_schema_tree(schema, [&](const Schema&, const SchemaEdge&) { ++count; });
  return count;
}

}  // namespace

bool CopyBudget::take(std::size_t count) {
  if (exhausted_ || count > remaining_) {
    exhausted_ = true;
    return false;
  }
  remaining_ -= count;
  return true;
}

void replace_pointer_refs(Schema& schema, std::string_view prefix, const SchemaPointerMap& map,
                          ReferencesInProgress& in_progress, CopyBudget& budget) {
  walk_schema_tree(schema, [&](Schema& s, const SchemaEdge&) {
    if (!s.reference || !s.reference->starts_with(prefix)) return Walk::Descend;
    const std::string reference = *s.reference;
    if (in_progress.contains(reference)) return Walk::Skip;
    const auto target = map.find(reference);
    if (target != map.end() && budget.take(schema_count(target->second))) {
      in_progress.insert(reference);
      s = target->second;
      replace_pointer_refs(s, prefix, map, in_progress, budget);
      in_progress.erase(reference);
    }
    return Walk::Skip;
  });
}

base::Error copy_limit_error(const std::filesystem::path& spec, std::string_view what) {
  std::string message(what);
  message.append(" expand into more than ").append(std::to_string(kMaxCopiedSchemas));
  message.append(" copied schemas; tolvane does not expand them further");
  return base::errors::InvalidSpec{spec, std::move(message)};
}

}  // namespace tolvane::openapi
