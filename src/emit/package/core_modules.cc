// The fixed core/ modules as stored, with enum.py left out for literal enums and the pagers exported when used.
#include "emit/package/core_modules.h"

#include <array>
#include <string>

#include "emit/package/package_paths.h"
#include "emit/runtime_texts.h"
#include "platform/invariant.h"

namespace tolvane::emit::package {
namespace {

constexpr std::string_view kCorePrefix = "core/";
constexpr std::string_view kPaginationPath = "core/pagination.py";

struct Insertion {
  std::string_view line;
  std::string_view before;
};

// The pager names join the lazy-import package's three lists, each in its alphabetical place.
constexpr std::array<Insertion, 5> kPagerInsertions = {{
    {"    from .pagination import AsyncPager, SyncPager\n", "    from .parse_error import ParsingError\n"},
    {"    \"AsyncPager\": \".pagination\",\n", "    \"BaseClientWrapper\": \".client_wrapper\",\n"},
    {"    \"SyncPager\": \".pagination\",\n", "    \"UniversalBaseModel\": \".pydantic_utilities\",\n"},
    {"    \"AsyncPager\",\n", "    \"BaseClientWrapper\",\n"},
    {"    \"SyncPager\",\n", "    \"UniversalBaseModel\",\n"},
}};

std::string with_pagers(std::string text) {
  for (const Insertion& insertion : kPagerInsertions) {
    const std::size_t at = text.find(insertion.before);
    TOLVANE_INVARIANT(at != std::string::npos, "core/__init__.py holds every pager anchor");
    text.insert(at, insertion.line);
  }
  return text;
}

}  // namespace

std::vector<base::GeneratedFile> core_module_files(std::string_view package, settings::EnumType enum_type,
                                                   bool uses_pagination) {
  std::vector<base::GeneratedFile> files;
  for (const RuntimeText& entry : runtime_texts()) {
    if (!entry.path.starts_with(kCorePrefix) || entry.path == kPaginationPath) continue;
    if (entry.path == "core/enum.py" && enum_type != settings::EnumType::PythonEnums) continue;
    std::string text(entry.text);
    if (entry.path == "core/__init__.py" && uses_pagination) text = with_pagers(std::move(text));
    files.push_back({source_path(package, entry.path), std::move(text)});
  }
  return files;
}

base::GeneratedFile pagination_module_file(std::string_view package) {
  const std::optional<std::string_view> text = runtime_text(kPaginationPath);
  TOLVANE_INVARIANT(text.has_value(), "the pagination module is compiled in");
  return {source_path(package, kPaginationPath), std::string(*text)};
}

}  // namespace tolvane::emit::package
