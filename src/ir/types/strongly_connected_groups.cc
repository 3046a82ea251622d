// Tarjan's method with an explicit stack of calls.
#include "ir/types/strongly_connected_groups.h"

#include <algorithm>
#include <utility>

namespace tolvane::ir {

// Runs one depth-first search over the whole graph, keeping the pending nodes in calls and the
// nodes not yet in a group on stack. A node's low value drops to the smallest order found through
// its edges; if it still equals the node's own order, that node and everything above it on stack
// form a group. A group closes only after the groups it refers to, which gives the numbering its
// direction. Every edge target must be below edges.size(), as it is used as an index unchecked.
StronglyConnectedGroups strongly_connected_groups(const std::vector<std::vector<std::size_t>>& edges) {
  constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
  const std::size_t count = edges.size();
  std::vector<std::size_t> order(count, kUnvisited);
  std::vector<std::size_t> low(count, 0);
  StronglyConnectedGroups groups{.group_of = std::vector<std::size_t>(count, kUnvisited), .members = {}};
  std::vector<bool> on_stack(count, false);
  std::vector<std::size_t> stack;
  std::vector<std::pair<std::size_t, std::size_t>> calls;  // node, next edge to follow
  std::size_t next_order = 0;
  for (std::size_t root = 0; root < count; ++root) {
    if (order[root] != kUnvisited) continue;
    calls.emplace_back(root, 0);
    order[root] = low[root] = next_order++;
    stack.push_back(root);
    on_stack[root] = true;
    while (!calls.empty()) {
      auto& [node, edge] = calls.back();
      if (edge < edges[node].size()) {
        // The edge counter advances before calls can grow: emplace_back may reallocate and leave
        // node and edge dangling, so the loop continues and takes fresh references.
        const std::size_t next = edges[node][edge++];
        if (order[next] == kUnvisited) {
          order[next] = low[next] = next_order++;
          stack.push_back(next);
          on_stack[next] = true;
          calls.emplace_back(next, 0);
        } else if (on_stack[next]) {
          low[node] = std::min(low[node], order[next]);
        }
        continue;
      }
      // Copied because node refers into the entry that pop_back destroys.
      const std::size_t done = node;
      calls.pop_back();
      // Passes the result up as a recursive return would. With edges 0 to 1 and 1 to 0, low[1]
      // becomes 0, so 1 stays on the stack until 0 closes the group {1, 0}.
      if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[done]);
      if (low[done] != order[done]) continue;
      std::vector<std::size_t>& members = groups.members.emplace_back();
      std::size_t member = kUnvisited;
      do {
        member = stack.back();
        stack.pop_back();
        on_stack[member] = false;
        groups.group_of[member] = groups.members.size() - 1;
        members.push_back(member);
      } while (member != done);
    }
  }
  return groups;
}

}  // namespace tolvane::ir
