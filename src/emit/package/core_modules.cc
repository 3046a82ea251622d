// The fixed core/ modules as stored, with enum.py left out for literal enums, after core/__init__.py, which
// exports the pagers when used.
#include "emit/package/core_modules.h"

#include <string>
#include <utility>

#include "emit/package/package_paths.h"
#include "emit/runtime_texts.h"
#include "emit/template_environment.h"
#include "platform/invariant.h"

namespace tolvane::emit::package {
namespace {

constexpr std::string_view kCorePrefix = "core/";
constexpr std::string_view kPaginationPath = "core/pagination.py";

}  // namespace

base::Result<std::vector<base::GeneratedFile>> core_module_files(const templating::Environment& environment,
                                                                 std::string_view package,
                                                                 settings::EnumType enum_type,
                                                                 bool uses_pagination) {
  std::vector<base::GeneratedFile> files;
  TOLVANE_ASSIGN_OR_RETURN(std::string init,
                           render_template(environment, "core_init.py", "core/__init__.py",
                                           {{"pagination", templating::Value::boolean(uses_pagination)}}));
  files.push_back({source_path(package, "core/__init__.py"), std::move(init)});
  for (const RuntimeText& entry : runtime_texts()) {
    if (!entry.path.starts_with(kCorePrefix) || entry.path == kPaginationPath) continue;
    if (entry.path == "core/enum.py" && enum_type != settings::EnumType::PythonEnums) continue;
    files.push_back({source_path(package, entry.path), std::string(entry.text)});
  }
  return files;
}

base::GeneratedFile pagination_module_file(std::string_view package) {
  const std::optional<std::string_view> text = runtime_text(kPaginationPath);
  TOLVANE_INVARIANT(text.has_value(), "the pagination module is compiled in");
  return {source_path(package, kPaginationPath), std::string(*text)};
}

}  // namespace tolvane::emit::package
