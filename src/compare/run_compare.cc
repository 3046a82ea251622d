// The `compare` command: find the configuration files, compare each one's generators, report.
#include "compare/run_compare.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <system_error>
#include <unordered_set>

#include "compare/compare_generator.h"
#include "compare/compare_reports.h"
#include "compare/earlier_diff_files.h"
#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/utf8.h"
#include "settings/config_files.h"

namespace tolvane::compare {

namespace fs = std::filesystem;

namespace {

// Finds configuration files under the given paths, or under the git top level when none is given,
// runs the comparison for each, and returns the exit code that the reports give. Candidates come
// from git's file list, or from a directory walk when git gives none; configs_in_directory narrows
// them to one file per directory, and search_configs drops repeats across paths. The output
// targets are checked before the first comparison, and the comparisons share one CompareRun, which
// the report step reads at the end.
std::string display(const fs::path& path) { return platform::utf8_lossy(path.native()); }

// Gives nothing when git cannot be run or exits with a failure, which callers take as a cue to
// manage without it. A success that prints nothing still gives an empty string, so the two cases
// stay apart.
std::optional<std::string> run_git(const fs::path& directory, std::vector<std::string> arguments) {
  platform::Command command{.argv = {"git", "-C", directory.native()},
                            .env_changes = {{"GIT_DIR"}, {"GIT_WORK_TREE"}, {"GIT_INDEX_FILE"}},
                            .capture_stderr = false};
  command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
  platform::RunResult result = platform::run_process(command);
  if (!result.ok() || !result.output().status.success()) return std::nullopt;
  return result.output().stdout_bytes;
}

bool is_config_file_name(std::string_view name) {
  return std::find(settings::kConfigFileNames.begin(), settings::kConfigFileNames.end(), name) !=
         settings::kConfigFileNames.end();
}

// Collects regular files below `directory`, named relative to `root`, which stays the same through
// the recursion. A directory that cannot be opened adds nothing and does not end the search.
void walk_files(const fs::path& root, const fs::path& directory, std::vector<std::string>& found) {
  std::error_code error;
  fs::directory_iterator it(directory, error);
  if (error) return;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return;
    std::error_code type_error;
    // Does not follow links, so a link back to a parent directory cannot make the recursion
    // endless.
    const fs::file_status status = it->symlink_status(type_error);
    if (type_error) continue;
    if (fs::is_directory(status)) {
      if (it->path().filename() != ".git") walk_files(root, it->path(), found);
    } else if (fs::is_regular_file(status)) {
      std::string relative = display(it->path().lexically_relative(root));
      std::replace(relative.begin(), relative.end(), '\\', '/');
      found.push_back(std::move(relative));
    }
  }
}

std::vector<std::string> listed_files(const fs::path& directory) {
  std::vector<std::string> files;
  // Tracked files plus untracked ones that are not ignored, relative to `directory`. With -z the
  // names end in a NUL and are not quoted, so spaces and line feeds in them survive.
  if (std::optional<std::string> listing =
          run_git(directory, {"ls-files", "-z", "--cached", "--others", "--exclude-standard"})) {
    const std::string text = platform::utf8_lossy(*listing);
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\0', start);
      if (end == std::string::npos) end = text.size();
      // Skips the empty piece after the last NUL: "a\0b\0" gives "a" and "b", then start and end
      // are both 4 and nothing is added.
      if (end > start) files.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    // An empty listing is final too; walking the directory instead would bring back the files git
    // ignores.
    return files;
  }
  walk_files(directory, directory, files);
  return files;
}

// Whether the label, read as a path, names the searched directory itself ("." or "./").
bool is_dot(const std::string& label) {
  fs::path path(label);
  return std::all_of(path.begin(), path.end(), [](const fs::path& part) { return part == "." || part.empty(); }) &&
         !label.empty();
}

// Groups the listed names by directory, then picks from each group. The map keeps directories
// sorted, so the result does not depend on the order of the listing.
std::vector<FoundConfig> configs_in_directory(const fs::path& absolute, const std::string& label) {
  std::map<std::string, std::vector<std::string>> by_directory;
  for (const std::string& relative : listed_files(absolute)) {
    const std::size_t slash = relative.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : relative.substr(0, slash);
    const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    std::error_code error;
    // The index can still list a file that was deleted from the working tree, so the file has to
    // exist on disk as well.
    if (is_config_file_name(name) && fs::is_regular_file(absolute / relative, error)) {
      by_directory[directory].push_back(name);
    }
  }
  std::string label_prefix = label;
  while (label_prefix.ends_with('/')) label_prefix.pop_back();
  std::vector<FoundConfig> found;
  for (const auto& [directory, names] : by_directory) {
    // The order of kConfigFileNames is the priority: the first name present wins, and the break
    // leaves one configuration per directory.
    for (std::string_view candidate : settings::kConfigFileNames) {
      if (std::find(names.begin(), names.end(), candidate) == names.end()) continue;
      const std::string picked = directory.empty() ? std::string(candidate) : directory + "/" + std::string(candidate);
      // Searching "pkgs/" and picking "api/x" gives the label "pkgs/api/x"; searching "." gives
      // plain "api/x".
      found.push_back(FoundConfig{is_dot(label) ? picked : label_prefix + "/" + picked, absolute / picked});
      break;
    }
  }
  return found;
}

}  // namespace

// Falls back to `directory` itself when git gives no top level, so a search also works outside a
// repository.
fs::path git_toplevel(const fs::path& directory) {
  std::optional<std::string> output = run_git(directory, {"rev-parse", "--show-toplevel"});
  if (!output) return directory;
  std::string text = platform::utf8_lossy(*output);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return directory;
  return fs::path(text);
}

base::Result<std::vector<FoundConfig>, CompareFailure> search_configs(const std::vector<fs::path>& paths,
                                                                      const fs::path& working_directory) {
  const fs::path top_level = git_toplevel(working_directory);
  std::vector<std::pair<fs::path, std::string>> roots;
  if (paths.empty()) {
    roots.emplace_back(top_level, ".");
  } else {
    for (const fs::path& path : paths) roots.emplace_back(path, display(path));
  }
  std::vector<FoundConfig> search_list;
  std::unordered_set<std::string> seen;
  for (const auto& [root, label] : roots) {
    // A relative root is taken from the working directory; an absolute one replaces it.
    const fs::path absolute = working_directory / root;
    std::error_code error;
    const fs::file_status status = fs::status(absolute, error);
    if (error || !fs::exists(status)) return CompareFailure{"path not found: " + label};
    std::vector<FoundConfig> candidates;
    // A path that names a file is taken whatever its name; the known names matter only when
    // searching directories.
    if (!fs::is_directory(status)) {
      candidates.push_back(FoundConfig{label, absolute});
    } else {
      candidates = configs_in_directory(absolute, label);
    }
    for (FoundConfig& candidate : candidates) {
      candidate.text = settings::config_text_shown(candidate.path, top_level);
      std::error_code canonical_error;
      // The resolved path is the key, so a file reached through two arguments or through a link is
      // compared once, under the label that came first. If it cannot be resolved, the path as
      // built serves as the key.
      fs::path key = fs::canonical(candidate.path, canonical_error);
      if (canonical_error) key = candidate.path;
      if (!seen.insert(key.native()).second) continue;
      search_list.push_back(std::move(candidate));
    }
  }
  return search_list;
}

base::Result<std::uint8_t, CompareFailure> run_compare(const CompareOptions& options, const fs::path& working_directory,
                                                       const CompareOutput& output) {
  TOLVANE_ASSIGN_OR_RETURN(const std::vector<FoundConfig> configs, search_configs(options.paths, working_directory));
  if (options.json && options.json->native() != "-") {
    const fs::path path = working_directory / *options.json;
    // Tries the target before the comparisons, which can take long, so a bad path fails at once.
    // There is no O_TRUNC, so an existing report keeps its text at this point; a missing file is
    // created empty.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      return CompareFailure{"cannot write --json " + display(*options.json) + ": " + platform::os_error_text(errno)};
    }
    ::close(fd);
  }
  CompareRun run;
  run.options = options;
  run.colour = output.colour;
  if (options.diff_dir) {
    const fs::path path = working_directory / *options.diff_dir;
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
      return CompareFailure{"could not create --diff-dir " + display(*options.diff_dir) + ": " + error.message()};
    }
    run.diff_dir = DiffDir{display(*options.diff_dir), path};
    // Diffs an earlier run left would read as mismatches of this one.
    if (std::optional<std::string> failure = remove_earlier_diff_files(path, run.diff_dir->shown)) {
      return CompareFailure{*failure};
    }
  }
  for (const FoundConfig& config : configs) {
    print_compare_line(output.err, "found config " + config.label);
    base::Result<void, RunFailure> compared = compare_generator(run, config, output.err);
    // An error here ends the command at once: the remaining configurations are not compared and no
    // report is written.
    if (!compared.ok()) return CompareFailure{compared.error().message};
  }
  std::vector<std::string> searched;
  if (options.paths.empty()) {
    // The search labels this root ".", but the reports get its actual path.
    searched.push_back(display(git_toplevel(working_directory)));
  } else {
    for (const fs::path& path : options.paths) searched.push_back(display(path));
  }
  base::Result<std::uint8_t, ReportFailure> status = write_compare_reports(run, searched, working_directory, output);
  if (!status.ok()) return CompareFailure{status.error().message};
  return *status;
}

}  // namespace tolvane::compare
