// The small fixed files of the package and the rewrite of module paths for the flat layout.
#include "emit/package/package_paths.h"

#include "emit/python/string_text.h"
#include "emit/template_environment.h"

namespace tolvane::emit {

base::Result<base::GeneratedFile> version_module(const templating::Environment& environment, std::string_view package,
                                          std::string_view project) {
  TOLVANE_ASSIGN_OR_RETURN(std::string text,
                           render_template(environment, "version.py", "version.py",
                                           {{"project_name", python::verbatim_string_text(project)}}));
  return base::GeneratedFile{"src/" + std::string(package) + "/version.py", std::move(text)};
}

base::GeneratedFile typing_marker(std::string_view package) {
  return base::GeneratedFile{"src/" + std::string(package) + "/py.typed", ""};
}

std::string flat_path(std::string_view path, std::string_view package) {
  const std::string prefix = "src/" + std::string(package) + "/";
  if (path.starts_with(prefix)) return std::string(path.substr(prefix.size()));
  return std::string(path);
}

}  // namespace tolvane::emit
