// Where a generated module lies in the package.
#include "emit/python/module_location.h"

#include <algorithm>
#include <cstddef>

namespace tolvane::emit::python {
namespace {

// Counts the slashes and adds one, so "users/roles" gives 2. The empty path is handled first
// because the formula would give it 1.
std::size_t segment_count(const std::string& path) {
  if (path.empty()) return 0;
  return static_cast<std::size_t>(std::count(path.begin(), path.end(), '/')) + 1;
}

}  // namespace

std::string relative_prefix(const ModuleLocation& location) {
  switch (location.kind()) {
    case ModuleLocation::Kind::Root:
      return ".";
    case ModuleLocation::Kind::RootTypes:
    case ModuleLocation::Kind::Errors:
      return "..";
    case ModuleLocation::Kind::SubPackageTypes:
      // The types/ directory below the path costs one more dot than the sub-package itself:
      // "users/roles" gives 2 + 2 = 4 dots here and 3 in the case below.
      return std::string(segment_count(location.path()) + 2, '.');
    case ModuleLocation::Kind::SubPackage:
      return std::string(segment_count(location.path()) + 1, '.');
  }
  return ".";
}

}  // namespace tolvane::emit::python
