// The nested sub-client packages: for each path with children, its child paths in order.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "ir/api/lowered_api.h"

namespace tolvane::emit::clients {

// Parent path ("" for the top level) to its full child paths: the children that are sub-client paths in the
// order the walk over the paths first meets them, then the intermediate paths in byte order. Only paths with
// children are keys.
using ClientTree = std::map<std::string, std::vector<std::string>>;

// Built from the "/"-joined sub-client paths in lowering order; no paths give an empty tree.
ClientTree build_client_tree(std::span<const std::string> paths);

// The text after the last "/" of a path, or the whole path.
std::string last_segment(const std::string& path);

// The children of a path; empty for a leaf or a path outside the tree.
const std::vector<std::string>& children_of(const ClientTree& tree, const std::string& path);

// The intermediate paths: the keys other than "" that are not sub-client paths, in key order.
std::vector<std::string> namespace_only_paths(const ClientTree& tree, std::span<const std::string> paths);

// Appends the children of `path` that are sub-client paths, in the tree's order, then walks the children that
// are keys of the tree, in byte order.
void walk_client_tree(const std::string& path, const ClientTree& tree, std::span<const std::string> paths,
                      std::vector<std::string>& out);

// The sub-client paths in the order of the reference document.
std::vector<std::string> reference_order(std::span<const std::string> paths);
// The same from the tree already built from `paths`.
std::vector<std::string> reference_order(const ClientTree& tree, std::span<const std::string> paths);
std::vector<std::string> reference_order(const ir::LoweredApi& api);

}  // namespace tolvane::emit::clients
