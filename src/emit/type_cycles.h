// What the writer of a model or union module needs to know about the reference cycles its type touches: the
// names to import late and to resolve in update_forward_refs, their order, and the per-variant names of a union.
#pragma once

#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "emit/type_graph.h"
#include "ir/types/type_definition.h"

namespace tolvane::emit {

struct CycleInfo {
  std::vector<std::string> cycle_names_sorted;  // non-alias names first, each group in natural order
  std::vector<std::string> import_order;        // models only: the order of the late import lines
  TypeNameSet cycle_names;                      // the types sharing cycles with the type's references
  // Unions only: per variant class name, that variant's own cycle names in natural order.
  std::map<std::string, std::vector<std::string>> variant_cycle_names;
  TypeNameSet cycle_reaching_references;  // references that lie on a cycle or lead to one
  bool fields_touch_cycle = false;
  bool operator==(const CycleInfo&) const = default;
};

using CycleInfos = std::unordered_map<std::string, CycleInfo>;

// One entry per model or union (never an alias) whose references touch a cycle.
CycleInfos analyze_type_cycles(std::span<const ir::TypeDefinition* const> definitions);

}  // namespace tolvane::emit
