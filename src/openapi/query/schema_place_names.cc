// The schema places of a document with the names that warnings give them.
#include "openapi/query/schema_place_names.h"

namespace tolvane::openapi {

void append_edge_name(std::string& place, const SchemaEdge& edge) {
  if (edge.kind == SchemaEdgeKind::Root) return;
  place.append("/").append(schema_edge_key(edge.kind));
  switch (edge.kind) {
    case SchemaEdgeKind::Property:
      place.append("/").append(edge.property);
      break;
    case SchemaEdgeKind::OneOf:
    case SchemaEdgeKind::AnyOf:
    case SchemaEdgeKind::AllOf:
      place.append("/").append(std::to_string(edge.index));
      break;
    default:
      break;
  }
}

}  // namespace tolvane::openapi
