// The strongly connected groups of a graph whose nodes are numbered from 0.
#pragma once

#include <cstddef>
#include <vector>

namespace tolvane::ir {

// The group of each node: two nodes share a group when each reaches the other. `edges[n]` lists the nodes n
// refers to. Without recursion: a chain of references may be many thousands long.
std::vector<std::size_t> strongly_connected_groups(const std::vector<std::vector<std::size_t>>& edges);

}  // namespace tolvane::ir
