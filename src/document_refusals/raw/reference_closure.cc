// Reachability and growing cycles over the reference graph, answered per strongly connected component.
#include "document_refusals/raw/reference_closure.h"

#include <utility>

#include "ir/types/strongly_connected_groups.h"

namespace tolvane::document_refusals {

std::size_t ReferenceClosure::node_of(std::string_view reference) {
  auto [it, inserted] = ids_.try_emplace(reference, nodes_.size());
  if (inserted) {
    references_.push_back(reference);
    nodes_.emplace_back();
  }
  return it->second;
}

void ReferenceClosure::expand_node(std::size_t id) {
  ReferenceExpansion expansion = expand_(references_[id]);
  std::vector<std::pair<std::size_t, std::uint32_t>> edges;
  edges.reserve(expansion.edges.size());
  for (const ReferenceExpansion::Edge& edge : expansion.edges) edges.emplace_back(node_of(edge.reference), edge.weight);
  nodes_[id].edges = std::move(edges);
  nodes_[id].answers_yes = expansion.answers_yes;
  nodes_[id].expanded = true;
}

std::vector<std::size_t> ReferenceClosure::expand_reached(std::size_t start) {
  std::vector<std::size_t> fresh{start};
  expand_node(start);
  for (std::size_t at = 0; at < fresh.size(); ++at) {
    // By index: expanding a node adds nodes, which may move the one whose edges are read.
    for (std::size_t edge = 0; edge < nodes_[fresh[at]].edges.size(); ++edge) {
      const std::size_t target = nodes_[fresh[at]].edges[edge].first;
      if (nodes_[target].expanded) continue;
      expand_node(target);
      fresh.push_back(target);
    }
  }
  return fresh;
}

void ReferenceClosure::solve(std::size_t start) {
  // The references the start reaches that no earlier question expanded; every other one it reaches already has
  // its component answered.
  const std::vector<std::size_t> fresh = expand_reached(start);
  std::unordered_map<std::size_t, std::size_t> local;
  local.reserve(fresh.size());
  for (std::size_t at = 0; at < fresh.size(); ++at) local.emplace(fresh[at], at);
  std::vector<std::vector<std::size_t>> edges(fresh.size());
  for (std::size_t at = 0; at < fresh.size(); ++at) {
    for (const auto& [target, weight] : nodes_[fresh[at]].edges) {
      if (const auto found = local.find(target); found != local.end()) edges[at].push_back(found->second);
    }
  }
  // A component refers only to itself and to components with smaller numbers, which are answered before it.
  const ir::StronglyConnectedGroups groups = ir::strongly_connected_groups(edges);
  const std::size_t first = component_answers_.size();
  for (std::size_t at = 0; at < fresh.size(); ++at) nodes_[fresh[at]].component = first + groups.group_of[at];
  for (const std::vector<std::size_t>& members : groups.members) {
    const std::size_t component = component_answers_.size();
    bool answer = false;
    for (const std::size_t at : members) {
      const Node& node = nodes_[fresh[at]];
      answer = answer || node.answers_yes;
      for (const auto& [target, weight] : node.edges) {
        const std::size_t target_component = nodes_[target].component;
        answer = answer || (target_component == component ? weight > 0 : component_answers_[target_component]);
      }
    }
    component_answers_.push_back(answer);
  }
}

bool ReferenceClosure::reaches(std::string_view reference) {
  const std::size_t id = node_of(reference);
  if (!nodes_[id].expanded) solve(id);
  return component_answers_[nodes_[id].component];
}

}  // namespace tolvane::document_refusals
