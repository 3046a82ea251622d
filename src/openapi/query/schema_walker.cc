// The one walk over a schema's subschemas.
#include "openapi/query/schema_walker.h"

#include "json/json_pointer.h"
#include "openapi/query/reference_text.h"
#include "platform/invariant.h"

namespace tolvane::openapi {

std::string_view schema_edge_key(SchemaEdgeKind kind) {
  switch (kind) {
    case SchemaEdgeKind::Root: return "";
    case SchemaEdgeKind::Property: return "properties";
    case SchemaEdgeKind::Items: return "items";
    case SchemaEdgeKind::AdditionalPropertiesSchema: return "additionalProperties";
    case SchemaEdgeKind::OneOf: return "oneOf";
    case SchemaEdgeKind::AnyOf: return "anyOf";
    case SchemaEdgeKind::AllOf: return "allOf";
  }
  TOLVANE_UNREACHABLE("unknown schema edge");
}

std::string schema_edge_pointer(const SchemaEdge& edge) {
  std::string pointer;
  if (edge.kind == SchemaEdgeKind::Root) return pointer;
  pointer.append("/").append(schema_edge_key(edge.kind));
  switch (edge.kind) {
    case SchemaEdgeKind::Property:
      pointer.append("/").append(json::pointer_token(edge.property));
      break;
    case SchemaEdgeKind::OneOf:
    case SchemaEdgeKind::AnyOf:
    case SchemaEdgeKind::AllOf:
      pointer.append("/").append(std::to_string(edge.index));
      break;
    default:
      break;
  }
  return pointer;
}

}  // namespace tolvane::openapi
