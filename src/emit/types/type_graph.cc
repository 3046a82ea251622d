// The names a type definition refers to, and which of them lie on a reference cycle through it.
#include "emit/types/type_graph.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "emit/types/type_reference_graph.h"
#include "ir/types/type_ref.h"

namespace tolvane::emit::types {
// Looks through Optional layers at any depth but through no other container: an optional union
// counts, a list of unions does not.
bool is_union_alias(const ir::Alias& alias) {
  const ir::TypeRef* type = &alias.target;
  while (const auto* optional = type->get_if<ir::OptionalType>()) type = &*optional->inner;
  return type->is<ir::UnionType>();
}

// Top-level definitions come first, then the namespaced ones, each in the order of the API. The
// pointers lead into `api`, which must outlive the result and keep both vectors unchanged.
std::vector<const ir::TypeDefinition*> type_definitions_in_order(const ir::LoweredApi& api) {
  std::vector<const ir::TypeDefinition*> definitions;
  definitions.reserve(api.type_definitions.size() + api.namespaced_types.size());
  for (const ir::TypeDefinition& definition : api.type_definitions) definitions.push_back(&definition);
  for (const ir::NamespacedType& namespaced : api.namespaced_types) definitions.push_back(&namespaced.definition);
  return definitions;
}

// The graph is built from the finished `definitions`, so that member has to be declared before
// `graph` in the class; members are initialized in declaration order.
TypeDefinitionGraph::TypeDefinitionGraph(const ir::LoweredApi& api)
    : definitions(type_definitions_in_order(api)), graph(definitions) {}

// Appends in reading order and keeps duplicates: a dict from A to a list of B adds A, then B.
// Primitive and literal types add nothing.
void collect_type_names(const ir::TypeRef& type, std::vector<std::string>& names) {
  std::visit(
      [&](const auto& variant) {
        using T = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<T, ir::NamedType>) {
          names.push_back(variant.name);
        } else if constexpr (std::is_same_v<T, ir::OptionalType> || std::is_same_v<T, ir::ListType> ||
                             std::is_same_v<T, ir::SetType>) {
          collect_type_names(*variant.inner, names);
        } else if constexpr (std::is_same_v<T, ir::DictType>) {
          collect_type_names(*variant.key, names);
          collect_type_names(*variant.value, names);
        } else if constexpr (std::is_same_v<T, ir::UnionType>) {
          for (const ir::TypeRef& member : variant.members) collect_type_names(member, names);
        }
      },
      type.value());
}

// Lists bases before field types for a model, and variant models before variant fields for a
// union. Names may repeat, and an enum gives an empty list.
std::vector<std::string> definition_references(const ir::TypeDefinition& definition) {
  std::vector<std::string> names;
  if (const auto* model = std::get_if<ir::Model>(&definition)) {
    names = model->bases;
    names.insert(names.end(), model->cyclic_bases.begin(), model->cyclic_bases.end());
    for (const ir::ModelField& field : model->fields) collect_type_names(field.type_ref, names);
  } else if (const auto* alias = std::get_if<ir::Alias>(&definition)) {
    collect_type_names(alias->target, names);
  } else if (const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition)) {
    names = union_type->variant_models;
    for (const ir::DiscriminatedVariant& variant : union_type->variants) {
      for (const ir::ModelField& field : variant.fields) collect_type_names(field.type_ref, names);
    }
  }
  return names;
}

// Adds an entry only for a type with at least one such reference, so a missing key means that
// nothing has to be deferred.
CyclicReferences compute_cyclic_references(std::span<const ir::TypeDefinition* const> definitions,
                                           const TypeReferenceGraph& graph) {
  CyclicReferences result;
  for (const ir::TypeDefinition* definition : definitions) {
    if (std::holds_alternative<ir::Enum>(*definition)) continue;
    // An alias that is not a union is assigned only after its module has imported what it names,
    // so none of its references can be put off.
    if (const auto* alias = std::get_if<ir::Alias>(definition); alias != nullptr && !is_union_alias(*alias)) {
      continue;
    }
    const auto* model = std::get_if<ir::Model>(definition);
    // The lookups here and below are dereferenced unchecked: the graph must know every definition
    // passed in and every name those definitions refer to.
    const NodeId self = *graph.find(ir::type_name_of(*definition));
    TypeNameSet names;
    for (const std::string& reference : definition_references(*definition)) {
      const NodeId node = *graph.find(reference);
      // `reference` is one of this type's own edges, so it leads back to the type exactly when the two share a
      // strongly connected component.
      bool on_cycle = graph.same_component(node, self);
      if (model != nullptr) {
        // A base is evaluated when the class statement runs, so it can never be a late import,
        // even on a cycle.
        if (std::find(model->bases.begin(), model->bases.end(), reference) != model->bases.end()) continue;
        // For a model, a type on a cycle of its own counts too, even if it never leads back. If
        // model A refers to B, and B and C refer to each other, A lists B; a union alias in A's
        // place would not.
        on_cycle = on_cycle || graph.cyclic(node);
      }
      if (on_cycle) names.insert(reference);
    }
    if (!names.empty()) result[ir::type_name_of(*definition)] = std::move(names);
  }
  return result;
}

}  // namespace tolvane::emit::types
