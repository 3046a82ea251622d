// The graphs of type references that the cycle analyses walk, with their strongly connected components and the
// reachability facts they ask for, each computed once over the component graph instead of per pair of names.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ir/types/type_definition.h"

namespace tolvane::ir {

using NodeId = std::size_t;

// Every type name that a definition carries or mentions is one node; same-named definitions share it and their
// references are appended in definition order. A definition's name is a key; a name only mentioned is not, and
// has no references and no component.
class TypeReferenceGraph {
 public:
  static constexpr std::size_t kNoComponent = std::numeric_limits<std::size_t>::max();

  explicit TypeReferenceGraph(std::span<const TypeDefinition* const> definitions);

  std::size_t size() const { return names_.size(); }
  std::optional<NodeId> find(std::string_view name) const;
  const std::string& name(NodeId node) const { return names_[node]; }
  bool is_key(NodeId node) const { return is_key_[node]; }

  // What each definition contributes: the reference graph holds every definition's references; the field graph
  // holds an alias's target names and a union's variant field names instead; the member graph a union's member
  // types instead. Enums contribute to none.
  const std::vector<NodeId>& references(NodeId node) const { return references_[node]; }
  const std::vector<NodeId>& field_references(NodeId node) const { return field_references_[node]; }

  std::size_t component(NodeId node) const { return component_[node]; }
  bool same_component(NodeId a, NodeId b) const {
    return component_[a] != kNoComponent && component_[a] == component_[b];
  }
  // Lies on a cycle of the reference graph (a type that refers to itself included).
  bool cyclic(NodeId node) const { return cyclic_[node]; }
  // The keys of the node's component, in no particular order.
  const std::vector<NodeId>& component_members(NodeId node) const;
  // The components by number: a component's successors (the other components its members refer to) all have
  // smaller numbers.
  std::size_t component_count() const { return members_of_component_.size(); }
  const std::vector<NodeId>& members_of_component(std::size_t number) const { return members_of_component_[number]; }
  const std::vector<std::size_t>& successors_of_component(std::size_t number) const {
    return successors_of_component_[number];
  }

  bool is_model(NodeId node) const { return is_model_[node]; }
  bool is_alias(NodeId node) const { return is_alias_[node]; }
  // A discriminated union, or an alias whose target (under any Optional) is a union.
  bool is_union_type(NodeId node) const { return is_union_type_[node]; }

  // Whether a cyclic node can be reached from the node by zero or more reference edges.
  bool reaches_cyclic(NodeId node) const;
  // Whether a cyclic model can be reached from the node by zero or more reference edges.
  bool reaches_cyclic_model(NodeId node) const;
  // The cyclic nodes that are not union types and can be reached from the node by zero or more edges; sorted by
  // id. Computed once per component.
  const std::vector<NodeId>& reached_cyclic_non_unions(NodeId node);
  // The node and what it reaches through member edges that stay inside its component; empty unless the node is
  // cyclic. Computed once per node.
  const std::vector<NodeId>& member_closure(NodeId node);

 private:
  NodeId intern(const std::string& name);
  void find_components();

  std::vector<std::string> names_;
  std::unordered_map<std::string, NodeId> ids_;
  std::vector<bool> is_key_, is_model_, is_alias_, is_union_type_;
  std::vector<std::vector<NodeId>> references_, field_references_, member_references_;

  std::vector<std::size_t> component_;
  std::vector<bool> cyclic_;
  std::vector<std::vector<NodeId>> members_of_component_;
  std::vector<std::vector<std::size_t>> successors_of_component_;
  std::vector<bool> component_reaches_cyclic_, component_reaches_cyclic_model_;
  std::vector<std::optional<std::vector<NodeId>>> reached_of_component_;
  std::unordered_map<NodeId, std::vector<NodeId>> member_closures_;
};

}  // namespace tolvane::ir
