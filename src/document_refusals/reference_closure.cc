// Reachability and growing cycles over the reference graph, by Tarjan's algorithm without recursion (reference
// chains may be as long as the document).
#include "document_refusals/reference_closure.h"

#include <utility>

namespace tolvane::document_refusals {

// Answers whether a reference can reach a node that says yes by itself, or a cycle with an edge of
// positive weight. reaches numbers the reference through node_of and runs solve if it is new;
// solve expands nodes on first visit, groups them into components and stores one answer per
// component. Nodes, indexes and answers are kept between calls, so a later question about a node
// already reached is a lookup. A node's id is its position in both references_ and nodes_, which
// must grow together.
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
  // node_of may append to nodes_ and move its elements, so the edges are gathered locally and
  // nodes_[id] is looked up only afterwards.
  for (const ReferenceExpansion::Edge& edge : expansion.edges) edges.emplace_back(node_of(edge.reference), edge.weight);
  nodes_[id].edges = std::move(edges);
  nodes_[id].answers_yes = expansion.answers_yes;
  nodes_[id].expanded = true;
}

void ReferenceClosure::solve(std::size_t start) {
  struct Frame {
    std::size_t node;
    std::size_t next_edge;
  };
  std::vector<Frame> frames;
  std::vector<std::size_t> stack;
  auto visit = [&](std::size_t id) {
    expand_node(id);
    nodes_[id].index = nodes_[id].low = next_index_++;
    nodes_[id].on_stack = true;
    stack.push_back(id);
    frames.push_back({id, 0});
  };
  visit(start);
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const std::size_t v = frame.node;
    if (frame.next_edge < nodes_[v].edges.size()) {
      // The edge counter advances before visit, whose push may reallocate frames and leave `frame`
      // dangling.
      const std::size_t w = nodes_[v].edges[frame.next_edge++].first;
      if (!nodes_[w].expanded) {
        visit(w);
      } else if (nodes_[w].on_stack) {
        nodes_[v].low = std::min(nodes_[v].low, nodes_[w].index);
      }
      continue;
    }
    frames.pop_back();
    if (!frames.empty()) {
      const std::size_t parent = frames.back().node;
      nodes_[parent].low = std::min(nodes_[parent].low, nodes_[v].low);
    }
    if (nodes_[v].low != nodes_[v].index) continue;
    // v roots a component: every edge leaving it ends in a component already answered.
    const std::size_t component = component_answers_.size();
    std::vector<std::size_t> members;
    while (true) {
      const std::size_t member = stack.back();
      stack.pop_back();
      nodes_[member].on_stack = false;
      nodes_[member].component = component;
      members.push_back(member);
      if (member == v) break;
    }
    bool answer = false;
    for (const std::size_t member : members) {
      answer = answer || nodes_[member].answers_yes;
      for (const auto& [target, weight] : nodes_[member].edges) {
        const std::size_t target_component = nodes_[target].component;
        // A target in this component has no stored answer yet, so only the weight counts. With A
        // to B of weight 0 and B to A of weight 1, both share a component and the second edge
        // makes the answer yes; with both weights 0 the cycle alone does not.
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
