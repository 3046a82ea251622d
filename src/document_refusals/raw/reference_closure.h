// Questions about everything a reference reaches through further references, answered once per reference and
// kept: a walk over the raw document that keeps a stack of the references on the current path would explore
// every path again and grow exponentially on diamond-shaped reference graphs. Their answers only
// depend on which references are reachable and on the cycles among them, so they are computed here over the
// strongly connected components of the reference graph, each reference expanded once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvane::document_refusals {

// What one reference contributes: whether its own target already answers yes, and the references its target
// leads to, each with the weight of that step (0 or more). References are views of texts of the document, which
// outlives every closure over it: keeping them costs no copy.
struct ReferenceExpansion {
  struct Edge {
    std::string_view reference;
    std::uint32_t weight = 0;
  };
  bool answers_yes = false;
  std::vector<Edge> edges;
};

// Answers, for a reference, whether some reference it reaches (itself included) answers yes, or whether a cycle
// among the references it reaches has a step of positive weight. Each reference is expanded once per closure.
class ReferenceClosure {
 public:
  using Expand = std::function<ReferenceExpansion(std::string_view reference)>;

  explicit ReferenceClosure(Expand expand) : expand_(std::move(expand)) {}

  bool reaches(std::string_view reference);

 private:
  struct Node {
    std::vector<std::pair<std::size_t, std::uint32_t>> edges;
    bool answers_yes = false;
    bool expanded = false;
    std::size_t component = kNone;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t node_of(std::string_view reference);
  void expand_node(std::size_t id);
  std::vector<std::size_t> expand_reached(std::size_t start);
  void solve(std::size_t start);

  Expand expand_;
  std::unordered_map<std::string_view, std::size_t> ids_;
  std::vector<std::string_view> references_;
  std::vector<Node> nodes_;
  std::vector<bool> component_answers_;
};

}  // namespace tolvane::document_refusals
