// The last steps of a generation: deciding what a previous generation left in the output directory that goes,
// then putting the generated tree in place of it, all or nothing.
#include "pipeline/output_tree.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "base/join.h"
#include "base/regular_file.h"
#include "base/text_display.h"
#include "base/working_directory.h"
#include "emit/package/core_modules.h"
#include "emit/python/generated_header.h"
#include "pipeline/output_lock.h"
#include "pipeline/staging_writer.h"
#include "platform/mount_point.h"

namespace tolvane::pipeline {

namespace fs = std::filesystem;

namespace {

base::Error write_error(const fs::path& path, const std::error_code& code) {
  return base::errors::WriteOutput{path, base::IoError::from_error_code(code)};
}

base::Error write_error(const fs::path& path, std::string description) {
  return base::errors::WriteOutput{path, base::IoError::other(std::move(description))};
}

// "out/" and "out/." name the directory out itself; a trailing separator would make lstat follow a link.
fs::path without_trailing_separators(fs::path path) {
  while (path.has_relative_path() && (path.filename().empty() || path.filename() == ".")) {
    path = path.parent_path();
  }
  return path;
}

bool is_link(const fs::path& path) {
  std::error_code ignored;
  return fs::is_symlink(fs::symlink_status(without_trailing_separators(path), ignored));
}

base::Status refuse_linked_directory(const fs::path& directory, std::string_view what) {
  if (!is_link(directory)) return {};
  std::string description = "the ";
  description.append(what).append(" is a symbolic link; give the directory it points to instead");
  return write_error(directory, std::move(description));
}

// The absolute form with every link resolved where the path exists, lexically normalised where it does not.
fs::path resolved(const fs::path& path) {
  std::error_code code;
  const fs::path absolute = fs::absolute(path, code).lexically_normal();
  // A relative path of which nothing exists would come back from weakly_canonical as it was.
  fs::path result = fs::weakly_canonical(absolute, code);
  if (code) result = absolute;
  return without_trailing_separators(result);
}

bool is_within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// Whether removing the entry would remove one of the files to keep: the entry is the file, a link of that
// name, or a directory above it. A file is matched both through its links and by the name it was given.
bool holds_kept_file(const fs::path& entry, const std::vector<fs::path>& keep) {
  const fs::path entry_path = resolved(entry.parent_path()) / entry.filename();
  for (const fs::path& file : keep) {
    if (is_within(resolved(file), entry_path)) return true;
    const fs::path named = resolved(fs::absolute(file).parent_path()) / file.filename();
    if (is_within(named, entry_path)) return true;
  }
  return false;
}

bool escapes_output(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return true;
  if (relative.find('\0') != std::string_view::npos) return true;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t slash = relative.find('/', start);
    if (slash == std::string_view::npos) slash = relative.size();
    if (relative.substr(start, slash - start) == "..") return true;
    start = slash + 1;
  }
  return false;
}

// The names of the entries of a directory, all read before anything is removed.
base::Result<std::vector<fs::path>> entry_names(const fs::path& directory) {
  std::error_code code;
  std::vector<fs::path> names;
  fs::directory_iterator it(directory, code);
  if (code) return write_error(directory, code);
  for (const fs::directory_iterator end; it != end;) {
    names.push_back(it->path().filename());
    it.increment(code);
    if (code) return write_error(directory, code);
  }
  return names;
}

// Up to `limit` bytes of a regular file (not a link), or nothing when it cannot be read.
std::optional<std::string> read_start(const fs::path& file, std::size_t limit) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text(limit, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return text;
}

enum class Kind { Missing, Link, Directory, File, Other };

Kind kind_of(const fs::path& path) {
  std::error_code code;
  const fs::file_status status = fs::symlink_status(path, code);
  if (status.type() == fs::file_type::not_found) return Kind::Missing;
  if (code) return Kind::Other;
  if (fs::is_symlink(status)) return Kind::Link;
  if (fs::is_directory(status)) return Kind::Directory;
  return fs::is_regular_file(status) ? Kind::File : Kind::Other;
}

// What a Python module says of who wrote it.
enum class Module {
  Other,   // the user's: anything else
  Marked,  // an earlier generation's: it starts with the generated header, or is a fixed runtime module unchanged
  Blank,   // nothing but white space: an earlier generation's beside marked modules (a sub-client's `__init__.py`),
           // else the user's
};

// `relative` is the module's place under the output directory, the package's root in the flat layout.
Module module_kind(const fs::path& file, const fs::path& relative) {
  if (file.extension() != ".py" || kind_of(file) != Kind::File) return Module::Other;
  const std::string header = std::string(emit::python::kGeneratedHeader) + "\n";
  const std::vector<std::string_view> fixed = emit::package::fixed_module_texts(relative.generic_string());
  std::size_t limit = header.size();
  for (const std::string_view text : fixed) limit = std::max(limit, text.size() + 1);
  const std::optional<std::string> text = read_start(file, limit);
  if (!text) return Module::Other;
  if (text->starts_with(header) || std::ranges::find(fixed, *text) != fixed.end()) return Module::Marked;
  const bool blank = text->size() < limit && text->find_first_not_of(" \t\r\n") == std::string::npos;
  return blank ? Module::Blank : Module::Other;
}

// Python's byte-code cache beside generated modules: regular `.pyc` files only.
bool python_cache(const fs::path& directory) {
  base::Result<std::vector<fs::path>> names = entry_names(directory);
  if (!names) return false;
  for (const fs::path& name : *names) {
    if (name.extension() != ".pyc" || kind_of(directory / name) != Kind::File) return false;
  }
  return true;
}

// A package directory an earlier generation wrote: an `__init__.py`, at least one marked module, and nothing but
// generated modules, Python's caches and packages of the same kind. A package of blank modules only is the
// user's. Depth is bounded well past any generated nesting.
bool generated_package(const fs::path& directory, const fs::path& relative, int depth, EarlierEntries& earlier) {
  if (depth > 64) return false;
  base::Result<std::vector<fs::path>> names = entry_names(directory);
  if (!names) return false;
  bool has_init = false;
  bool marked = false;
  for (const fs::path& name : *names) {
    const fs::path entry = directory / name;
    earlier.insert((relative / name).generic_string());
    switch (kind_of(entry)) {
      case Kind::Directory:
        if (name == "__pycache__" ? !python_cache(entry) : !generated_package(entry, relative / name, depth + 1, earlier)) {
          return false;
        }
        break;
      case Kind::File: {
        const Module module = module_kind(entry, relative / name);
        if (module == Module::Other) return false;
        marked = marked || module == Module::Marked;
        has_init = has_init || name == "__init__.py";
        break;
      }
      default:
        return false;
    }
  }
  return has_init && marked;
}

bool written_by_flat_generation(const fs::path& output, const fs::path& name, EarlierEntries& earlier) {
  switch (kind_of(output / name)) {
    case Kind::File:
      return module_kind(output / name, name) == Module::Marked;
    case Kind::Directory:
      return generated_package(output / name, name, 0, earlier);
    default:
      return false;
  }
}

// An earlier generation of this output, tolvane's or the reference generator's, left its marker.
bool has_generation_marker(const fs::path& output) {
  std::error_code code;
  return fs::is_regular_file(output / ".vorn" / "metadata.json", code);
}

// A name longer than the file system takes would fail halfway through writing; every path is checked first,
// as it will be written and as it is staged.
base::Status check_path_lengths(const fs::path& output, const std::vector<base::GeneratedFile>& files) {
  const std::size_t staging_prefix = kStagingPrefix.size() + sizeof("/XXXXXX/new/");
  // Measured on the texts, as `output / path` would join them: building the paths of tens of thousands of files
  // costs more than checking them.
  const std::size_t joined_prefix = output.native().size() + (output.has_filename() ? 1 : 0);
  for (const base::GeneratedFile& file : files) {
    bool too_long = joined_prefix + file.path.size() + staging_prefix >= PATH_MAX;
    for (std::size_t start = 0; !too_long && start <= file.path.size();) {
      const std::size_t end = std::min(file.path.find('/', start), file.path.size());
      too_long = end - start > NAME_MAX;
      start = end + 1;
    }
    if (too_long) return write_error(output / fs::path(file.path), std::make_error_code(std::errc::filename_too_long));
  }
  return {};
}

fs::path home_directory() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? resolved(home) : fs::path();
}

}  // namespace

base::Status check_generated_paths(const std::vector<base::GeneratedFile>& files) {
  for (const base::GeneratedFile& file : files) {
    if (file.path.find('\0') != std::string::npos) {
      return write_error(fs::path(file.path), std::string(base::kNulInFileName));
    }
    if (escapes_output(file.path)) {
      return write_error(fs::path(file.path),
                         "the generated path is absolute or climbs out of the output directory with \"..\"");
    }
  }
  return {};
}

base::Status check_output_directory(const fs::path& output) {
  // The system would take the path only up to a NUL byte, and write somewhere else.
  if (output.native().find('\0') != std::string::npos) return write_error(output, std::string(base::kNulInFileName));
  return refuse_linked_directory(output, "output directory");
}

base::Status check_output_location(const fs::path& output, settings::Layout layout) {
  const fs::path directory = resolved(output);
  std::string_view what;
  base::Result<fs::path, base::IoError> cwd = base::read_working_directory();
  const fs::path home = home_directory();
  if (directory == directory.root_path()) {
    what = "the root directory";
  } else if (!home.empty() && directory == home) {
    what = "the home directory";
  } else if (cwd && is_within(resolved(*cwd), directory) && resolved(*cwd) != directory) {
    what = "a directory above the working directory";
  } else {
    return {};
  }
  std::string description = layout == settings::Layout::Flat
                                ? "the flat layout clears what an earlier generation left in its output, so it is "
                                  "not written into "
                                : "a generation replaces src/<package>/ and the project files in its output, so it "
                                  "is not written into ";
  description.append(what).append("; give the SDK a directory of its own");
  return write_error(output, std::move(description));
}

base::Status check_distinct_outputs(const std::vector<std::pair<std::string, fs::path>>& outputs) {
  std::vector<fs::path> directories;
  for (const auto& output : outputs) directories.push_back(resolved(output.second));
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const std::string both = "generators \"" + outputs[j].first + "\" and \"" + outputs[i].first + "\"";
      if (directories[i] == directories[j]) {
        return write_error(outputs[i].second, both + " both write into this directory; give each its own output");
      }
      // One inside the other: the outer one's clearing would take the inner SDK with it, or the inner one's
      // files would land in the outer SDK.
      const bool i_inside = is_within(directories[i], directories[j]);
      if (!i_inside && !is_within(directories[j], directories[i])) continue;
      const fs::path& inner = outputs[i_inside ? i : j].second;
      const fs::path& outer = outputs[i_inside ? j : i].second;
      return write_error(inner, both + " write into nested directories, this one inside " +
                                    base::display_path(outer) + "; give each an output of its own, side by side");
    }
  }
  return {};
}

base::Result<std::vector<fs::path>> flat_removals(const fs::path& output, const std::vector<fs::path>& keep,
                                                  EarlierEntries* earlier) {
  std::vector<fs::path> removals;
  if (!has_generation_marker(output)) return removals;
  TOLVANE_ASSIGN_OR_RETURN(const std::vector<fs::path> names, entry_names(output));
  EarlierEntries read;
  for (const fs::path& name : names) {
    if (name.native().starts_with('.')) continue;
    const fs::path entry = output / name;
    if (holds_kept_file(entry, keep) || !written_by_flat_generation(output, name, read)) continue;
    removals.push_back(name);
  }
  if (earlier != nullptr) *earlier = std::move(read);
  return removals;
}

namespace {

// What sorting a package directory reads besides the directory itself.
struct PackageSorting {
  // The files the generation writes, by "/"-separated path: the last of each path.
  const std::map<std::string, const base::GeneratedFile*, std::less<>>& generated;
  const std::vector<fs::path>& keep;
  bool holds_kept = false;  // whether the package directory holds one of `keep`
  // The mount points below the package directory: what is mounted there is no generation's, and never entered.
  std::set<fs::path> mounts;
};

bool sort_package_directory(const fs::path& directory, const fs::path& relative, const fs::path& inside,
                            const PackageSorting& sorting, int depth, PackageClearing& clearing);

// Whether what stands at the place of a generated file was written by an earlier generation, so that replacing it
// loses nothing: a link (replaced, never followed), a module with the generated header or a fixed runtime module
// unchanged, a blank one, a file at a place the generation itself writes without the header (the version module,
// `py.typed`), or a directory of nothing but an earlier generation's files. A module whose header is gone, another
// file of the user's, and a directory holding one are the user's.
bool earlier_at_generated_place(const fs::path& entry, const fs::path& relative, const fs::path& inside,
                                const base::GeneratedFile& writes, const PackageSorting& sorting, int depth,
                                PackageClearing& clearing) {
  switch (kind_of(entry)) {
    case Kind::Link:
      return true;
    case Kind::File:
      if (module_kind(entry, inside) != Module::Other) return true;
      return !writes.contents.starts_with(emit::python::kGeneratedHeader);
    case Kind::Directory: {
      if (sorting.mounts.contains(entry)) return false;
      // What the directory holds is named as in the way with it, not as kept.
      PackageClearing below;
      const bool whole = sort_package_directory(entry, relative, inside, sorting, depth + 1, below);
      clearing.earlier.merge(below.earlier);
      return whole;
    }
    default:
      return false;
  }
}

// Sorts a directory below the package directory (`relative` to the output, `inside` the package) into what
// an earlier generation wrote and what it did not: a module that starts with the generated header or is a fixed
// runtime module unchanged, a blank module beside such modules, Python's caches and directories of nothing else
// are the earlier generation's; anything else is not, and neither is an entry that is or holds one of the kept
// files, nor a mount point. At a generated file's place, what is not an earlier generation's is in the way. When
// everything is an earlier generation's, says so and adds nothing (the directory goes whole); else adds what goes
// to the removals, the files that stay to `kept` and what is in the way to `in_the_way`.
bool sort_package_directory(const fs::path& directory, const fs::path& relative, const fs::path& inside,
                            const PackageSorting& sorting, int depth, PackageClearing& clearing) {
  base::Result<std::vector<fs::path>> names = entry_names(directory);
  // Depth is bounded well past any generated nesting; what cannot be read stays.
  if (!names || depth > 64) {
    clearing.kept.push_back(relative);
    return false;
  }
  std::vector<fs::path> generated;
  std::vector<fs::path> blank;
  bool marked = false;
  bool whole = true;
  for (const fs::path& name : *names) {
    const fs::path entry = directory / name;
    const fs::path path = relative / name;
    clearing.earlier.insert(path.generic_string());
    if (sorting.holds_kept && holds_kept_file(entry, sorting.keep)) {
      whole = false;
      continue;
    }
    if (const auto writes = sorting.generated.find(path.generic_string()); writes != sorting.generated.end()) {
      // Where the generation writes a file, what is there goes only when an earlier generation wrote it too.
      if (earlier_at_generated_place(entry, path, inside / name, *writes->second, sorting, depth, clearing)) {
        marked = true;
        generated.push_back(path);
      } else {
        whole = false;
        clearing.in_the_way.push_back(path);
      }
      continue;
    }
    switch (kind_of(entry)) {
      case Kind::Directory:
        if (sorting.mounts.contains(entry)) break;
        if ((name == "__pycache__" && python_cache(entry)) ||
            sort_package_directory(entry, path, inside / name, sorting, depth + 1, clearing)) {
          generated.push_back(path);
        } else {
          whole = false;
        }
        continue;
      case Kind::File:
        switch (module_kind(entry, inside / name)) {
          case Module::Marked:
            marked = true;
            generated.push_back(path);
            continue;
          case Module::Blank:
            blank.push_back(path);
            continue;
          case Module::Other:
            break;
        }
        break;
      default:
        break;
    }
    whole = false;
    clearing.kept.push_back(path);
  }
  if (marked) {
    generated.insert(generated.end(), blank.begin(), blank.end());
  } else if (!blank.empty()) {
    whole = false;
    clearing.kept.insert(clearing.kept.end(), blank.begin(), blank.end());
  }
  if (whole) return true;
  clearing.removals.insert(clearing.removals.end(), generated.begin(), generated.end());
  return false;
}

}  // namespace

base::Result<PackageClearing> package_removals(const fs::path& output, std::string_view package_name,
                                               const std::vector<fs::path>& keep,
                                               const std::vector<base::GeneratedFile>& files) {
  const fs::path package = output / "src" / fs::path(package_name);
  if (package_name.empty() || package_name == "." || package_name == ".." ||
      package_name.find('/') != std::string_view::npos || package_name.find('\0') != std::string_view::npos) {
    return write_error(package, "the package name is not one plain directory name");
  }
  TOLVANE_TRY(refuse_linked_directory(output / "src", "directory src"));
  const fs::path relative = fs::path("src") / fs::path(package_name);
  PackageClearing clearing;
  // Without the marker of an earlier generation nothing there is one's: check_earlier_generation refuses a package
  // directory that is not empty.
  if (is_link(package) || kind_of(package) != Kind::Directory || !has_generation_marker(output)) {
    clearing.removals.push_back(relative);
    return clearing;
  }
  std::map<std::string, const base::GeneratedFile*, std::less<>> generated;
  const std::string below_package = relative.generic_string() + "/";
  for (const base::GeneratedFile& file : files) {
    if (file.path.starts_with(below_package)) generated.insert_or_assign(file.path, &file);
  }
  const std::vector<fs::path> mounts = platform::mount_points_below(package);
  const PackageSorting sorting{.generated = generated, .keep = keep, .holds_kept = holds_kept_file(package, keep),
                               .mounts = std::set<fs::path>(mounts.begin(), mounts.end())};
  if (sort_package_directory(package, relative, fs::path(), sorting, 0, clearing)) {
    clearing.removals = {relative};
  }
  std::sort(clearing.kept.begin(), clearing.kept.end());
  std::sort(clearing.in_the_way.begin(), clearing.in_the_way.end());
  return clearing;
}

std::optional<base::Warning> kept_files_warning(const fs::path& package, const std::vector<fs::path>& kept) {
  if (kept.empty()) return std::nullopt;
  constexpr std::size_t kNamed = 5;
  std::vector<std::string> shown;
  for (const fs::path& file : kept) {
    if (shown.size() == kNamed) break;
    shown.push_back(base::display_path(file));
  }
  if (kept.size() > kNamed) shown.push_back(std::to_string(kept.size() - kNamed) + " more");
  const std::string count = kept.size() == 1 ? "1 file" : std::to_string(kept.size()) + " files";
  return base::Warning{.place = package.generic_string(),
                       .what = "kept " + count + " that no earlier generation wrote: " + base::join_listed(shown),
                       .kind = base::WarningKind::UnwrittenFilesKept};
}

// Removing a directory with a mount point below it would empty the volume mounted there (the removal itself
// never crosses into it, but leaves it mounted in a staging directory): refused before anything changes. A
// mount point at the directory itself fails the move, with its own message.
base::Status check_no_mount_below(const fs::path& output, const std::vector<fs::path>& removals) {
  for (const fs::path& removal : removals) {
    const fs::path entry = output / removal;
    if (kind_of(entry) != Kind::Directory) continue;
    const std::vector<fs::path> mounts = platform::mount_points_below(entry);
    if (mounts.empty()) continue;
    return write_error(entry, base::display_path(mounts.front()) +
                                  " is a mount point, and generating replaces this directory with everything below "
                                  "it; unmount it, or mount it outside the generated files");
  }
  return {};
}

base::Status check_earlier_generation(const fs::path& output, const std::vector<base::GeneratedFile>& files,
                                      const std::vector<fs::path>& removals, settings::Layout layout,
                                      std::string_view package_name) {
  std::error_code code;
  if (!fs::is_directory(fs::symlink_status(output, code))) return {};
  if (has_generation_marker(output)) return {};
  // By "/"-separated path under the output directory, a directory's with a "/" at its end.
  std::set<std::string> theirs;
  for (const fs::path& removal : removals) {
    const fs::path entry = output / removal;
    const Kind kind = kind_of(entry);
    if (kind == Kind::Missing || (kind == Kind::Directory && fs::is_empty(entry, code) && !code)) continue;
    theirs.insert(removal.generic_string() + (kind == Kind::Directory ? "/" : ""));
  }
  // The files below the package directory are covered by it: missing with it, or named with it.
  const bool packaged = layout == settings::Layout::Packaged;
  const std::string below_package = "src/" + std::string(package_name) + "/";
  std::set<std::string_view> seen;
  for (const base::GeneratedFile& file : files) {
    if ((packaged && file.path.starts_with(below_package)) || !seen.insert(file.path).second) continue;
    const Kind kind = kind_of(output / fs::path(file.path));
    if (kind != Kind::Missing) theirs.insert(file.path + (kind == Kind::Directory ? "/" : ""));
  }
  if (theirs.empty()) return {};
  constexpr std::size_t kNamed = 5;
  std::vector<std::string> shown;
  for (const std::string& name : theirs) {
    if (shown.size() == kNamed) break;
    shown.push_back(base::display_path(fs::path(name)));
  }
  if (theirs.size() > kNamed) shown.push_back(std::to_string(theirs.size() - kNamed) + " more");
  return write_error(output, "generating would replace or remove " + base::join_listed(shown) +
                                 ", which no earlier generation wrote here; use an empty directory, or remove them");
}

base::Status check_nothing_in_the_way(const fs::path& output, const std::vector<fs::path>& in_the_way) {
  if (in_the_way.empty()) return {};
  constexpr std::size_t kNamed = 5;
  std::vector<std::string> shown;
  for (const fs::path& path : in_the_way) {
    if (shown.size() == kNamed) break;
    shown.push_back(base::display_path(path) + (kind_of(output / path) == Kind::Directory ? "/" : ""));
  }
  if (in_the_way.size() > kNamed) shown.push_back(std::to_string(in_the_way.size() - kNamed) + " more");
  const bool one = in_the_way.size() == 1;
  const std::string them = one ? "it" : "them";
  return write_error(output, "generating would replace " + base::join_listed(shown) + ", which no earlier " +
                                 "generation wrote, with " + (one ? "a generated file" : "generated files") +
                                 "; nothing changed: move " + them + " away (or rename " + them +
                                 ") and generate again");
}

std::vector<fs::path> flat_in_the_way(const fs::path& output, const std::vector<base::GeneratedFile>& files,
                                      const std::vector<fs::path>& removals) {
  std::vector<fs::path> in_the_way;
  if (!has_generation_marker(output)) return in_the_way;  // check_earlier_generation names all there is
  std::set<std::string> removed;
  for (const fs::path& removal : removals) removed.insert(removal.generic_string());
  std::map<std::string_view, const base::GeneratedFile*> last;
  for (const base::GeneratedFile& file : files) last.insert_or_assign(file.path, &file);
  for (const auto& [path, file] : last) {
    // What the generation removes first is all an earlier generation's.
    if (removed.contains(std::string(path.substr(0, path.find('/'))))) continue;
    // A link on the way is never looked through (the writer refuses it).
    bool plain_way = true;
    for (std::size_t slash = path.find('/'); plain_way && slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
      plain_way = kind_of(output / fs::path(path.substr(0, slash))) == Kind::Directory;
    }
    const fs::path place = output / fs::path(path);
    if (!plain_way || kind_of(place) != Kind::File || !file->contents.starts_with(emit::python::kGeneratedHeader)) {
      continue;
    }
    if (module_kind(place, fs::path(path)) == Module::Other) in_the_way.emplace_back(path);
  }
  return in_the_way;
}

base::Status write_output_tree(const fs::path& output, const std::vector<base::GeneratedFile>& files,
                               const OutputRequest& request) {
  TOLVANE_TRY(check_output_directory(output));
  TOLVANE_TRY(check_generated_paths(files));
  TOLVANE_TRY(check_path_lengths(output, files));
  const bool flat = request.layout == settings::Layout::Flat;
  TOLVANE_TRY(check_output_location(output, request.layout));
  // From what is there to the tree in place, no other generation changes the output.
  TOLVANE_ASSIGN_OR_RETURN(OutputLock lock, OutputLock::take(output, request.notify));
  std::vector<fs::path> removals;
  std::vector<fs::path> kept;
  EarlierEntries earlier;
  if (flat) {
    TOLVANE_ASSIGN_OR_RETURN(removals, flat_removals(output, request.keep, &earlier));
    TOLVANE_TRY(check_nothing_in_the_way(output, flat_in_the_way(output, files, removals)));
  } else {
    TOLVANE_ASSIGN_OR_RETURN(PackageClearing clearing,
                             package_removals(output, request.package_name, request.keep, files));
    TOLVANE_TRY(check_nothing_in_the_way(output, clearing.in_the_way));
    removals = std::move(clearing.removals);
    kept = std::move(clearing.kept);
    earlier = std::move(clearing.earlier);
  }
  TOLVANE_TRY(check_earlier_generation(output, files, removals, request.layout, request.package_name));
  TOLVANE_TRY(check_no_mount_below(output, removals));
  StagingWriter writer(output, files, lock.created_output());
  const base::Status finished = request.finish ? request.finish(writer) : base::Status{};
  TOLVANE_TRY(writer.staged());
  TOLVANE_TRY(finished);
  TOLVANE_TRY(writer.commit(removals, earlier));
  lock.keep_created();
  if (request.removal != nullptr) writer.remove_in(*request.removal);
  // What was saved into the earlier tree while this generation ran is kept too, and named with the rest.
  kept.insert(kept.end(), writer.put_back().begin(), writer.put_back().end());
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  if (request.warnings != nullptr) {
    const fs::path place = flat ? output : fs::path("src") / fs::path(request.package_name);
    if (std::optional<base::Warning> warning = kept_files_warning(place, kept)) {
      request.warnings->push_back(std::move(*warning));
    }
  }
  return {};
}

}  // namespace tolvane::pipeline
