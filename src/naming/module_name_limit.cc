// Module names that fit a file name.
#include "naming/module_name_limit.h"

#include <cstdint>
#include <string>

namespace tolvane::naming {

std::string module_name_within_limit(std::string module) {
  if (module.size() <= kLongestModuleName) return module;
  // FNV-1a over the whole name: fixed across runs and platforms, unlike std::hash.
  std::uint64_t digest = 14695981039346656037ULL;
  for (const char c : module) {
    digest ^= static_cast<unsigned char>(c);
    digest *= 1099511628211ULL;
  }
  constexpr char kHex[] = "0123456789abcdef";
  std::string suffix = "_";
  for (int shift = 60; shift >= 0; shift -= 4) suffix += kHex[(digest >> shift) & 0xF];
  module.resize(kLongestModuleName - suffix.size());
  while (!module.empty() && module.back() == '_') module.pop_back();
  return module + suffix;
}

}  // namespace tolvane::naming
