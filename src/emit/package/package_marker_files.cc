// The two small files of the packaged layout's package.
#include "emit/package/package_marker_files.h"

#include "emit/package/package_paths.h"
#include "emit/python/string_text.h"
#include "emit/templating/template_environment.h"

namespace tolvane::emit::package {

// Builds two files for the package directory: version.py by filling a template, which can fail,
// and py.typed from fixed content, which needs no Result.
base::Result<base::GeneratedFile> version_module(const templating::Environment& environment, std::string_view package,
                                                 std::string_view project) {
  TOLVANE_ASSIGN_OR_RETURN(std::string text,
                           templating::render_template(environment, "version.py", "version.py",
                                           {{"project_name", python::verbatim_string_text(project)}}));
  return base::GeneratedFile{source_path(package, "version.py"), std::move(text)};
}

base::GeneratedFile typing_marker(std::string_view package) {
  // Type checkers look for a file of this name before using the package's inline annotations; its
  // presence is enough.
  return base::GeneratedFile{source_path(package, "py.typed"), ""};
}

}  // namespace tolvane::emit::package
