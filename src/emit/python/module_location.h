// Where a generated module lies in the package, which fixes the leading dots of its relative imports.
#pragma once

#include <string>

namespace tolvane::emit::python {

class ModuleLocation {
 public:
  enum class Kind {
    Root,             // directly in the package directory
    RootTypes,        // in types/
    SubPackageTypes,  // in <path>/types/
    SubPackage,       // in <path>/
    Errors,           // in errors/
  };

  static ModuleLocation root() { return ModuleLocation(Kind::Root, {}); }
  static ModuleLocation root_types() { return ModuleLocation(Kind::RootTypes, {}); }
  // `path` is a "/"-joined sub-client path such as "users/roles".
  static ModuleLocation sub_package_types(std::string path) {
    return ModuleLocation(Kind::SubPackageTypes, std::move(path));
  }
  static ModuleLocation sub_package(std::string path) { return ModuleLocation(Kind::SubPackage, std::move(path)); }
  static ModuleLocation errors() { return ModuleLocation(Kind::Errors, {}); }

  Kind kind() const { return kind_; }
  // The sub-package path; empty for the other kinds.
  const std::string& path() const { return path_; }

  bool operator==(const ModuleLocation&) const = default;

 private:
  ModuleLocation(Kind kind, std::string path) : kind_(kind), path_(std::move(path)) {}
  Kind kind_;
  std::string path_;
};

// The dots that lead from the module up to the package root: "." at the root, ".." in types/ and errors/, and
// one more for each segment of a sub-package path (an empty path counts as none).
std::string relative_prefix(const ModuleLocation& location);

}  // namespace tolvane::emit::python
