/*
 * Finds the schema that declares an anchor by a depth-first search through the component schemas
 * in map order. One string is shared by the whole descent: each level appends its step and cuts it
 * off again when that branch holds nothing, so on success it is left spelling the path. A schema
 * is tested before those below it, and its `$defs` come last.
 */
#include "openapi/query/anchor_pointer.h"

#include "json/json_pointer.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::openapi {

namespace {

// Whether the schema or one below it declares the anchor; `pointer` then names that schema.
bool find_anchor(const Schema& schema, std::string_view anchor, std::string& pointer) {
  if (schema.anchor && *schema.anchor == anchor) return true;
  bool found = false;
  for_each_subschema(schema, [&](const Schema& child, const SchemaEdge& edge) {
    // The callback cannot stop the walk, so later siblings are skipped here; otherwise they would
    // append their steps to the finished pointer.
    if (found) return;
    const std::size_t size = pointer.size();
    pointer += schema_edge_pointer(edge);
    if (find_anchor(child, anchor, pointer)) {
      found = true;
      return;
    }
    pointer.resize(size);
  });
  if (found || !schema.defs) return found;
  for (const auto& [name, definition] : *schema.defs) {
    const std::size_t size = pointer.size();
    pointer += "/$defs/" + json::pointer_token(name);
    if (find_anchor(definition, anchor, pointer)) return true;
    pointer.resize(size);
  }
  return false;
}

}  // namespace

std::optional<std::string> anchor_pointer(const OpenApi& document, std::string_view anchor) {
  for (const auto& [name, schema] : document.components.schemas) {
    std::string pointer = "#/components/schemas/" + json::pointer_token(name);
    if (find_anchor(schema, anchor, pointer)) return pointer;
  }
  return std::nullopt;
}

}  // namespace tolvane::openapi
