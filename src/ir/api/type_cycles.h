// What the writer of a model or union module needs to know about the reference cycles its type touches: the
// names to import late and to resolve in update_forward_refs, their order, the per-variant names of a union, and
// the values of the aliases among them that cannot be imported late.
#pragma once

#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ir/api/type_graph.h"
#include "ir/api/type_reference_graph.h"
#include "ir/types/type_definition.h"

namespace tolvane::ir {

struct CycleInfo {
  std::vector<std::string> cycle_names_sorted;  // non-alias names first, each group in natural order
  std::vector<std::string> import_order;        // models only: the order of the late import lines
  TypeNameSet cycle_names;                      // the types sharing cycles with the type's references
  // Unions only: per variant class name, that variant's own cycle names in natural order.
  std::map<std::string, std::vector<std::string>> variant_cycle_names;
  TypeNameSet cycle_reaching_references;  // references that lie on a cycle or lead to one
  bool fields_touch_cycle = false;
  // The aliases (other than unions) among the cycle names. Each alias module imports what it names at its top, so
  // importing one late from a module of its own cycle would find it unbound: the module imports it for type
  // checkers only and resolves it to its target, with such aliases inside replaced by their targets in turn.
  std::map<std::string, TypeRef> alias_values;
  bool operator==(const CycleInfo&) const = default;
};

using CycleInfos = std::unordered_map<std::string, CycleInfo>;

// One entry per model or union (never an alias) whose references touch a cycle. `graph` is the reference graph
// of `definitions`; the analysis keeps its reachability answers in it.
CycleInfos analyze_type_cycles(std::span<const TypeDefinition* const> definitions, TypeReferenceGraph& graph);

}  // namespace tolvane::ir
