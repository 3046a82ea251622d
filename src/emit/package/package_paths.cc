// Where the package's files lie.
#include "emit/package/package_paths.h"

namespace tolvane::emit::package {

// Builds paths under src/<package>/ and strips that same prefix again for the flat layout.
std::string source_path(std::string_view package, std::string_view rest) {
  return "src/" + std::string(package) + "/" + std::string(rest);
}

std::string flat_path(std::string_view path, std::string_view package) {
  // The prefix ends in a slash, so for package pet the path src/pets/a.py is kept.
  const std::string prefix = source_path(package, "");
  if (path.starts_with(prefix)) return std::string(path.substr(prefix.size()));
  return std::string(path);
}

}  // namespace tolvane::emit::package
