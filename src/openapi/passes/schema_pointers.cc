// Schemas recorded under their JSON pointers, and references under a prefix replaced by copies of them.
#include "openapi/passes/schema_pointers.h"

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "json/json_pointer.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::openapi {

namespace {

// A reference's fragment is a URI fragment, so its pointer may be percent-encoded ("~1%7Bid%7D" for the path key
// "/{id}"); the recorded pointers are not. None when the text holds no "%" or a malformed escape.
std::optional<std::string> decoded_reference(const std::string& reference) {
  if (reference.find('%') == std::string::npos) return std::nullopt;
  return json::percent_decoded_fragment(reference);
}

bool is_composition_member(const SchemaEdge& edge) {
  return edge.kind == SchemaEdgeKind::AllOf || edge.kind == SchemaEdgeKind::OneOf ||
         edge.kind == SchemaEdgeKind::AnyOf;
}

}  // namespace

void collect_wanted_pointers(const Schema& schema, std::string_view prefix, WantedPointers& wanted) {
  walk_schema_tree(schema, [&](const Schema& s, const SchemaEdge&) {
    if (!s.reference || !s.reference->starts_with(prefix)) return;
    wanted.insert(*s.reference);
    if (std::optional<std::string> decoded = decoded_reference(*s.reference)) wanted.insert(std::move(*decoded));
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
                          ReferencesInProgress& in_progress, CopyBudget& budget, std::set<std::string>* decoded) {
  walk_schema_tree(schema, [&](Schema& s, const SchemaEdge& edge) {
    if (!s.reference || !s.reference->starts_with(prefix)) return Walk::Descend;
    // The pointer as written names its target first (a path key may hold a "%" of its own), else decoded, but
    // only as a member of a composition: left a reference there, it would name a type after its last segment
    // that no schema writes; elsewhere it stays a reference and is typed as any value.
    auto target = map.find(*s.reference);
    bool read_decoded = false;
    if (target == map.end() && is_composition_member(edge)) {
      if (const std::optional<std::string> text = decoded_reference(*s.reference)) {
        target = map.find(*text);
        read_decoded = target != map.end();
      }
    }
    if (target == map.end()) return Walk::Skip;
    // Cycles are cut by target, whichever way each reference to it is written.
    const std::string reference = target->first;
    if (in_progress.contains(reference)) return Walk::Skip;
    if (budget.take(schema_count(target->second))) {
      if (read_decoded && decoded != nullptr) decoded->insert(*s.reference);
      in_progress.insert(reference);
      s = target->second;
      replace_pointer_refs(s, prefix, map, in_progress, budget, decoded);
      in_progress.erase(reference);
    }
    return Walk::Skip;
  });
}

void note_decoded_pointer_refs(OpenApi& document, std::set<std::string> decoded) {
  if (decoded.empty()) return;
  if (!document.decoded_pointer_refs) document.decoded_pointer_refs.emplace();
  document.decoded_pointer_refs->merge(decoded);
}

base::Error copy_limit_error(const std::filesystem::path& spec, std::string_view what) {
  std::string message(what);
  message.append(" expand into more than ").append(std::to_string(kMaxCopiedSchemas));
  message.append(" copied schemas; tolvane does not expand them further");
  return base::errors::InvalidSpec{spec, std::move(message)};
}

}  // namespace tolvane::openapi
