// Whether a list of names holds a name: a plain scan for short lists, and a lookup for a list asked about once per
// property of a schema.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tolvane::ir {

// A plain scan, for the short lists of names in progress.
inline bool contains_name(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& candidate : names) {
    if (candidate == name) return true;
  }
  return false;
}

// A list of names asked about once per property of a schema: a short list is scanned, a long one hashed once,
// so that a schema of many properties and many required names costs linear time, not quadratic.
class NameLookup {
 public:
  explicit NameLookup(const std::vector<std::string>& names) : names_(names) {
    if (names.size() > kScanLimit) hashed_.insert(names.begin(), names.end());
  }
  bool contains(std::string_view name) const {
    if (names_.size() > kScanLimit) return hashed_.contains(name);
    return std::find(names_.begin(), names_.end(), name) != names_.end();
  }

 private:
  static constexpr std::size_t kScanLimit = 16;
  const std::vector<std::string>& names_;
  std::unordered_set<std::string_view> hashed_;
};

}  // namespace tolvane::ir
