// The strongly connected groups of a graph whose nodes are numbered from 0.
#pragma once

#include <cstddef>
#include <vector>

namespace tolvane::ir {

// Two nodes share a group when each reaches the other. The groups are numbered so that the nodes of a group
// refer only to nodes of that group and of groups with smaller numbers.
struct StronglyConnectedGroups {
  std::vector<std::size_t> group_of;  // by node
  // The nodes of each group by its number, in the order the search closes them: the node the search entered
  // the group by comes last.
  std::vector<std::vector<std::size_t>> members;
};

// `edges[n]` lists the nodes n refers to. The search starts from the nodes in their order and follows each list
// in its order, so the numbering and the order of the members depend only on those. Without recursion: a chain
// of references may be many thousands long.
StronglyConnectedGroups strongly_connected_groups(const std::vector<std::vector<std::size_t>>& edges);

}  // namespace tolvane::ir
