// The names taken in one Python namespace (a class body, a client, a package level) and the fresh names made
// apart from them. Every pass that names something apart makes its fresh names here, by one of two rules: a
// trailing "_" (repeated while taken), or "_2", "_3", ... after the name.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace tolvane::naming {

class NameScope {
 public:
  NameScope() = default;
  explicit NameScope(std::set<std::string, std::less<>> taken) : taken_(std::move(taken)) {}

  void reserve(std::string name) { taken_.insert(std::move(name)); }
  bool taken(std::string_view name) const { return taken_.contains(name); }

  // The name followed by "_", and by one more while that is taken here or `also_taken` says so; reserved.
  template <class AlsoTaken>
  std::string underscored(std::string_view name, const AlsoTaken& also_taken) {
    std::string fresh(name);
    do {
      fresh += '_';
    } while (taken(fresh) || also_taken(std::string_view(fresh)));
    taken_.insert(fresh);
    return fresh;
  }
  std::string underscored(std::string_view name) { return underscored(name, nothing_else); }

  // The first of "{name}_2", "{name}_3", ... that is neither taken here nor by `also_taken`; reserved.
  template <class AlsoTaken>
  std::string numbered(std::string_view name, const AlsoTaken& also_taken) {
    std::string fresh;
    for (std::size_t n = 2;; ++n) {
      fresh = std::string(name) + "_" + std::to_string(n);
      if (!taken(fresh) && !also_taken(std::string_view(fresh))) break;
    }
    taken_.insert(fresh);
    return fresh;
  }
  std::string numbered(std::string_view name) { return numbered(name, nothing_else); }

 private:
  static bool nothing_else(std::string_view) { return false; }

  std::set<std::string, std::less<>> taken_;
};

}  // namespace tolvane::naming
