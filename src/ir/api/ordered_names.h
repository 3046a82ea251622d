// An insertion-ordered set of type names, for the passes whose output order follows the order names were met.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tolvane::ir {

// Names in the order they were first added, each once.
class OrderedNames {
 public:
  // Adds the name unless it is there; true when it was new.
  bool add(std::string_view name) {
    if (!seen_.emplace(name).second) return false;
    order_.emplace_back(name);
    return true;
  }
  bool contains(const std::string& name) const { return seen_.contains(name); }
  const std::vector<std::string>& in_order() const& { return order_; }
  // A temporary gives its names away, so that a loop over a returned set's names holds no dangling reference.
  std::vector<std::string> in_order() && { return std::move(order_); }
  bool empty() const { return order_.empty(); }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<std::string> order_;
};

}  // namespace tolvane::ir
