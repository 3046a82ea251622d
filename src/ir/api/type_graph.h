// Which generated type names which: the reference graph over the type definitions, and per type the referenced
// names that lie on a reference cycle, which decide forward references and late imports in its module.
#pragma once

#include <functional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ir/api/lowered_api.h"
#include "ir/api/type_reference_graph.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_names.h"
#include "ir/types/type_ref.h"

namespace tolvane::ir {

using TypeNameSet = std::set<std::string, std::less<>>;
// Type name to the referenced names that lie on a cycle; only non-empty sets are stored.
using CyclicReferences = std::unordered_map<std::string, TypeNameSet>;

// The root types first, then the namespaced ones, each in creation order: the order every cycle pass walks.
std::vector<const TypeDefinition*> type_definitions_in_order(const LoweredApi& api);

// The type definitions in that order with their reference graph: built once per lowered API, for the type
// module checks and then the type modules' writer.
struct TypeDefinitionGraph {
  explicit TypeDefinitionGraph(const LoweredApi& api);

  std::vector<const TypeDefinition*> definitions;  // type_definitions_in_order
  TypeReferenceGraph graph;                            // over `definitions`
};

// An alias whose target, under any Optional wrappers, is a union.
bool is_union_alias(const Alias& alias);

// The type names a definition refers to: a model's bases, referring names and field types; an alias's target;
// a union's member types, its shared field types where they count in cycles, and its variants' field types;
// nothing for an enum.
// In order, duplicates kept (body namespacing asks `definition_references` for the set it needs).
std::vector<std::string> definition_reference_list(const TypeDefinition& definition);

// Per type, the names it refers to that lie on a reference cycle through it (for a model, on any cycle), its
// bases excepted. Same-named definitions share one node; a later non-empty set replaces an earlier one. `graph`
// is the reference graph of `definitions`.
CyclicReferences compute_cyclic_references(std::span<const TypeDefinition* const> definitions,
                                           const TypeReferenceGraph& graph);

}  // namespace tolvane::ir
