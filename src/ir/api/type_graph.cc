// The names a type definition refers to, and which of them lie on a reference cycle through it.
#include "ir/api/type_graph.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "ir/api/type_reference_graph.h"
#include "ir/types/type_ref.h"

namespace tolvane::ir {
bool is_union_alias(const Alias& alias) {
  // Steps inward by pointer, without copying: an Optional of an Optional of a union gives true,
  // while a List of a union stops at the list and gives false.
  const TypeRef* type = &alias.target;
  while (const auto* optional = type->get_if<OptionalType>()) type = &*optional->inner;
  return type->is<UnionType>();
}

std::vector<const TypeDefinition*> type_definitions_in_order(const LoweredApi& api) {
  std::vector<const TypeDefinition*> definitions;
  definitions.reserve(api.type_definitions.size() + api.namespaced_types.size());
  // The pointers lead into the lists of `api`, so it must outlive the result and keep those
  // elements in place.
  for (const TypeDefinition& definition : api.type_definitions) definitions.push_back(&definition);
  for (const NamespacedType& namespaced : api.namespaced_types) definitions.push_back(&namespaced.definition);
  return definitions;
}

// `graph` reads the member `definitions`, which must therefore stay declared first: members are
// initialised in declaration order.
TypeDefinitionGraph::TypeDefinitionGraph(const LoweredApi& api)
    : definitions(type_definitions_in_order(api)), graph(definitions) {}

std::vector<std::string> definition_reference_list(const TypeDefinition& definition) {
  std::vector<std::string> names;
  if (const auto* model = std::get_if<Model>(&definition)) {
    names = model->bases;
    // Only `bases` is exempt in compute_cyclic_references, so a name held here alone can still end
    // up in a type's cyclic set.
    names.insert(names.end(), model->cyclic_bases.begin(), model->cyclic_bases.end());
    for (const ModelField& field : model->fields) collect_type_names(field.type_ref, names);
  } else if (const auto* alias = std::get_if<Alias>(&definition)) {
    collect_type_names(alias->target, names);
  } else if (const auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) {
    names = union_type->variant_models;
    if (union_type->base_fields_on_cycles) {
      for (const ModelField& field : union_type->base_fields) collect_type_names(field.type_ref, names);
    }
    for (const DiscriminatedVariant& variant : union_type->variants) {
      for (const ModelField& field : variant.fields) collect_type_names(field.type_ref, names);
    }
  }
  return names;
}

CyclicReferences compute_cyclic_references(std::span<const TypeDefinition* const> definitions,
                                           const TypeReferenceGraph& graph) {
  CyclicReferences result;
  for (const TypeDefinition* definition : definitions) {
    if (std::holds_alternative<Enum>(*definition)) continue;
    if (const auto* alias = std::get_if<Alias>(definition); alias != nullptr && !is_union_alias(*alias)) {
      continue;
    }
    const auto* model = std::get_if<Model>(definition);
    // Both lookups dereference unchecked: the graph must have been built from these same
    // definitions, which gives every name and reference a node.
    const NodeId self = *graph.find(type_name_of(*definition));
    TypeNameSet names;
    for (const std::string& reference : definition_reference_list(*definition)) {
      const NodeId node = *graph.find(reference);
      // `reference` is one of this type's own edges, so it leads back to the type exactly when the two share a
      // strongly connected component.
      bool on_cycle = graph.same_component(node, self);
      if (model != nullptr) {
        // A name that is both a base and a field type is skipped too, as the test goes by name.
        if (std::find(model->bases.begin(), model->bases.end(), reference) != model->bases.end()) continue;
        // For a model, a field type B that refers to itself counts even if B never leads back to
        // the model; a union with the same reference would leave B out.
        on_cycle = on_cycle || graph.cyclic(node);
      }
      if (on_cycle) names.insert(reference);
    }
    if (!names.empty()) result[type_name_of(*definition)] = std::move(names);
  }
  return result;
}

}  // namespace tolvane::ir
