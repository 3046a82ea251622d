// The nested sub-client packages.
#include "emit/clients/client_tree.h"

#include <algorithm>
#include <set>

namespace tolvane::emit::clients {
namespace {

bool contains(std::span<const std::string> paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

}  // namespace

// Extends each path segment by segment and files every prefix under its parent. The paths a/b, a
// and c/d give "" the children a and c, a the child a/b, and c the child c/d; c is intermediate
// because it is not itself in the list.
ClientTree build_client_tree(std::span<const std::string> paths) {
  const std::set<std::string> known(paths.begin(), paths.end());
  ClientTree tree;
  std::set<std::string> placed;  // the sub-client paths already listed under their parent
  std::map<std::string, std::set<std::string>> intermediate;
  for (const std::string& path : paths) {
    std::string current;
    std::size_t start = 0;
    while (start <= path.size()) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      const std::string parent = current;
      if (!current.empty()) current += '/';
      current += path.substr(start, end - start);
      if (known.contains(current)) {
        // A prefix recurs in many paths, so only its first insertion lists it.
        if (placed.insert(current).second) tree[parent].push_back(current);
      } else {
        intermediate[parent].insert(current);
      }
      // After the last segment `end` is the path's size, so this step ends the loop.
      start = end + 1;
    }
  }
  // Added after the walk so that intermediate paths follow all sub-client children; the set has
  // already sorted them.
  for (auto& [parent, children] : intermediate) {
    std::vector<std::string>& list = tree[parent];
    list.insert(list.end(), children.begin(), children.end());
  }
  return tree;
}

std::string last_segment(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const std::vector<std::string>& children_of(const ClientTree& tree, const std::string& path) {
  // Static, so the reference returned for a missing path stays valid. Otherwise the reference
  // points into the tree.
  static const std::vector<std::string> kNone;
  auto found = tree.find(path);
  return found == tree.end() ? kNone : found->second;
}

std::vector<std::string> namespace_only_paths(const ClientTree& tree, std::span<const std::string> paths) {
  std::vector<std::string> out;
  for (const auto& entry : tree) {
    if (!entry.first.empty() && !contains(paths, entry.first)) out.push_back(entry.first);
  }
  return out;
}

// Direct children are all listed before any of them is entered. For the paths a/b, a and c/d the
// order is a, a/b, c/d: c is walked but not listed.
void walk_client_tree(const std::string& path, const ClientTree& tree, std::span<const std::string> paths,
                      std::vector<std::string>& out) {
  auto found = tree.find(path);
  if (found == tree.end()) return;
  for (const std::string& child : found->second) {
    if (contains(paths, child)) out.push_back(child);
  }
  std::vector<std::string> keys;
  for (const std::string& child : found->second) {
    if (tree.contains(child)) keys.push_back(child);
  }
  // The tree puts intermediate paths last, so the descent needs its own sort: an intermediate c is
  // entered before a sub-client z.
  std::sort(keys.begin(), keys.end());
  for (const std::string& child : keys) walk_client_tree(child, tree, paths, out);
}

std::vector<std::string> reference_order(std::span<const std::string> paths) {
  return reference_order(build_client_tree(paths), paths);
}

std::vector<std::string> reference_order(const ClientTree& tree, std::span<const std::string> paths) {
  std::vector<std::string> out;
  walk_client_tree("", tree, paths, out);
  return out;
}

std::vector<std::string> reference_order(const ir::LoweredApi& api) { return reference_order(api.subclient_paths); }

}  // namespace tolvane::emit::clients
