// A hash of two texts viewed in place, for the sets and maps keyed by a pair of names that copy neither.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace tolvane::base {

struct ViewPairHash {
  std::size_t operator()(const std::pair<std::string_view, std::string_view>& key) const {
    const std::hash<std::string_view> hash;
    return hash(key.first) * 31 + hash(key.second);
  }
};

}  // namespace tolvane::base
