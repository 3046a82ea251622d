// Which component schemas lead to which through references: whether a base class leads back to the model
// that extends it, answered for all models of a lowering at the cost of one walk over the components.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ir/types/lowering_state.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// The components as a graph: an edge from a component to each component that a reference anywhere in it
// names, its strongly connected groups, and the type names the references give.
class ReferenceReach {
 public:
  explicit ReferenceReach(const ComponentSchemas& component_schemas);

  // Whether some reference reachable from the component `from` (itself among the components) gives the
  // type name; none when the graph cannot say it without a walk (a type name that references to several
  // components give, or a component that no reference to it from `type_name`'s own component reaches).
  std::optional<bool> leads_to(const openapi::Schema& from, std::string_view type_name) const;

  bool built_for(const ComponentSchemas& component_schemas) const { return &component_schemas == component_schemas_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // What the references that give one type name resolve to.
  struct TypeNameTargets {
    std::size_t target = kNone;  // the one component they all resolve to
    bool several = false;        // some resolve to no component or to another one
  };

  const ComponentSchemas* component_schemas_;
  std::unordered_map<const openapi::Schema*, std::size_t> index_of_;
  std::vector<std::vector<std::size_t>> edges_;  // sorted, without repeats
  std::vector<std::size_t> group_;                // strongly connected group of each component
  std::unordered_map<std::string, TypeNameTargets> type_names_;
  // Per component: the references resolving to it do not all give one type name.
  std::vector<bool> named_several_ways_;
};

// Some reference reachable from the schema names the type. Through the memo's reach of the components when
// it can answer; by walking the references otherwise.
bool schema_refers_to_type(const openapi::Schema& schema, std::string_view type_name,
                           const ComponentSchemas& component_schemas, MergeMemo* memo = nullptr);

}  // namespace tolvane::ir
