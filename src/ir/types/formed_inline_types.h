// The inline schemas below a schema whose type name, as lowering forms it, is a given name.
#pragma once

#include <string>

#include "naming/words.h"
#include "openapi/model/extension_pair.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::ir {

// Calls `found(child, formed, place)` for each inline schema below `schema` (whose type name is `name`) that forms
// a type of its own, with the type name lowering forms for it: a property's is its parent's name and the
// property's, array items add "Item" and map values "Value", the members of an allOf keep their parent's name (and
// are no type of their own); a schema written as a bare reference is its component's type. `place` grows by each
// edge's name on the way down and is restored; the walk stops descending 16 levels down, and wherever `more()`
// says no.
template <typename SchemaT, typename Found, typename More>
void for_each_formed_inline_type(SchemaT& schema, const std::string& name, std::string& place, Found&& found,
                                 More&& more, int depth = 0) {
  if (depth > 16 || !more()) return;
  openapi::for_each_subschema(schema, [&](SchemaT& child, const openapi::SchemaEdge& edge) {
    std::string formed;
    switch (edge.kind) {
      case openapi::SchemaEdgeKind::Property: formed = name + naming::pascal_case(edge.property); break;
      case openapi::SchemaEdgeKind::Items: formed = name + "Item"; break;
      case openapi::SchemaEdgeKind::AdditionalPropertiesSchema: formed = name + "Value"; break;
      case openapi::SchemaEdgeKind::AllOf: formed = name; break;
      default: return;
    }
    if (child.reference && child.properties.values.empty() && !child.all_of && !child.one_of && !child.any_of) return;
    if (const auto& override_name = child.type_name.pick_name(); override_name && !openapi::is_blank(*override_name)) {
      formed = naming::pascal_case(*override_name);
    }
    const std::size_t size = place.size();
    openapi::append_edge_name(place, edge);
    if (edge.kind != openapi::SchemaEdgeKind::AllOf) found(child, formed, place);
    for_each_formed_inline_type(child, formed, place, found, more, depth + 1);
    place.resize(size);
  });
}

// Calls `found(child, place)` for each inline schema below `schema` (whose type name is `name`) whose formed type
// name is `wanted` (for_each_formed_inline_type).
template <typename SchemaT, typename Found, typename More>
void for_each_inline_type_named(SchemaT& schema, const std::string& name, const std::string& wanted,
                                std::string& place, Found&& found, More&& more) {
  for_each_formed_inline_type(
      schema, name, place,
      [&](SchemaT& child, const std::string& formed, const std::string& at) {
        if (formed == wanted) found(child, at);
      },
      more);
}

}  // namespace tolvane::ir
