// Inline schemas that form the type name of another, different schema, parted by a name of their own.
#include "ir/api/type_twins.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "naming/words.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_predicates.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::ir {
namespace {

struct InlinePlace {
  openapi::Schema* schema;
  std::string place;
};

// The inline schemas below `schema` (whose type name is `name`) whose formed type name is `wanted`, as lowering
// forms them: a property's is its parent's name and the property's, array items add "Item" and map values
// "Value", the members of an allOf keep their parent's name; a bare reference is its component's type.
void collect(openapi::Schema& schema, const std::string& name, const std::string& wanted, std::string& place,
             std::vector<InlinePlace>& out, int depth) {
  if (depth > 16) return;
  openapi::for_each_subschema(schema, [&](openapi::Schema& child, const openapi::SchemaEdge& edge) {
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
    if (formed == wanted && edge.kind != openapi::SchemaEdgeKind::AllOf) out.push_back({&child, place});
    collect(child, formed, wanted, place, out, depth + 1);
    place.resize(size);
  });
}

}  // namespace

std::vector<PartedTwin> part_type_twins(openapi::OpenApi& document, const LoweredApi& api) {
  std::vector<PartedTwin> parted;
  if (api.replaced_type_names.empty()) return parted;
  std::unordered_set<std::string> taken;
  for (const TypeDefinition& definition : api.type_definitions) taken.insert(type_name_of(definition));
  for (const NamespacedType& namespaced : api.namespaced_types) taken.insert(type_name_of(namespaced.definition));
  for (const auto& [key, schema] : document.components.schemas) {
    taken.insert(key);
    taken.insert(openapi::schema_ref_type_name(openapi::component_schema_ref(key)));
  }
  std::vector<openapi::Schema*> moved;
  for (const std::string& type : api.replaced_type_names) {
    std::size_t keys = 0;
    for (const auto& [key, schema] : document.components.schemas) {
      keys += openapi::schema_ref_type_name(openapi::component_schema_ref(key)) == type ? 1 : 0;
    }
    if (keys >= 2) continue;
    std::vector<InlinePlace> places;
    for (auto& [key, schema] : document.components.schemas) {
      std::string place = "components/schemas/" + key;
      collect(schema, openapi::schema_ref_type_name(openapi::component_schema_ref(key)), type, place, places, 0);
    }
    if (places.size() + keys < 2) continue;
    // Without a component of the name, the first inline schema keeps it.
    for (std::size_t i = keys == 0 ? 1 : 0; i < places.size(); ++i) {
      std::string name = type + "Inline";
      for (int n = 2; taken.contains(name); ++n) name = type + "Inline" + std::to_string(n);
      taken.insert(name);
      moved.push_back(places[i].schema);
      parted.push_back({std::move(places[i].place), std::move(name)});
    }
  }
  // As a type name written on the inline schema would do: the schema becomes a component of that name and the
  // place refers to it. The deepest first, so that a schema moved out of another one is moved whole.
  std::vector<std::pair<std::string, openapi::Schema>> components;
  for (std::size_t i = moved.size(); i-- > 0;) {
    openapi::Schema reference;
    reference.reference = openapi::component_schema_ref(parted[i].name);
    reference.property_name = moved[i]->property_name;
    components.emplace_back(parted[i].name, std::move(*moved[i]));
    *moved[i] = std::move(reference);
  }
  for (std::size_t i = components.size(); i-- > 0;) {
    document.components.schemas.insert_or_assign(components[i].first, std::move(components[i].second));
  }
  return parted;
}

}  // namespace tolvane::ir
