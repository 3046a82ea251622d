// Files that a document's `$ref`s led to outside the document's directory.
#include "openapi/refs/files_read_outside.h"

#include <string>
#include <system_error>

#include "base/join.h"
#include "base/text_display.h"

namespace tolvane::openapi::refs {

namespace fs = std::filesystem;

namespace {

// Where the system finds the file: links resolved before the ".." after them, as opening it does (`link/..` is
// the parent of the link's target, not the directory holding the link). Only a path that cannot be resolved
// falls back to its lexical form.
fs::path resolved(const fs::path& path) {
  std::error_code code;
  const fs::path absolute = fs::absolute(path, code);
  fs::path canonical = fs::weakly_canonical(absolute, code);
  return code ? absolute.lexically_normal() : canonical;
}

bool is_within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the empty last part of a path ending in "/"
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

std::optional<base::Warning> files_read_outside_warning(const fs::path& spec_path, const std::vector<fs::path>& read) {
  fs::path directory = spec_path.parent_path();
  if (directory.empty()) directory = ".";
  const fs::path home = resolved(directory);
  std::vector<fs::path> outside;
  for (const fs::path& file : read) {
    if (!is_within(resolved(file), home)) outside.push_back(file);
  }
  if (outside.empty()) return std::nullopt;
  constexpr std::size_t kNamed = 5;
  std::vector<std::string> shown;
  for (const fs::path& file : outside) {
    if (shown.size() == kNamed) break;
    // The short spelling, unless it names another file than the one read (a ".." after a link).
    const fs::path normal = file.lexically_normal();
    shown.push_back(base::display_path(resolved(normal) == resolved(file) ? normal : resolved(file)));
  }
  if (outside.size() > kNamed) shown.push_back(std::to_string(outside.size() - kNamed) + " more");
  const std::string count = outside.size() == 1 ? "1 file" : std::to_string(outside.size()) + " files";
  return base::Warning{.place = base::display_path(spec_path),
                       .what = "its $refs read " + count + " outside the document's directory: " +
                               base::join_listed(shown),
                       .kind = base::WarningKind::FilesReadOutside};
}

}  // namespace tolvane::openapi::refs
