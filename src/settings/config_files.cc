// Finding, reading and merging configuration files.
#include "settings/config_files.h"

#include <cerrno>
#include <system_error>

#include "base/text_file.h"
#include "platform/unicode.h"
#include "platform/utf8.h"
#include "settings/config_merge.h"
#include "settings/config_reader.h"

namespace tolvane::settings {

namespace {

// The three bytes of a UTF-8 byte order mark, which some editors put at the start of a file.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// An empty name counts as blank too, as the loop then finds nothing to reject. Decoding first lets
// white space outside ASCII be tested as whole characters.
bool is_blank_after_trimming(std::string_view name) {
  for (const char32_t c : platform::decode_utf8(name)) {
    if (!platform::is_white_space(c)) return false;
  }
  return true;
}

bool names_regular_file(const std::filesystem::path& path) {
  std::error_code code;
  return std::filesystem::is_regular_file(path, code);  // follows links; an unreadable status is no file
}

}  // namespace

ConfigText config_text_shown(const std::filesystem::path& path, const std::filesystem::path& tree) {
  std::error_code code;
  // Joining leaves an absolute `path` as it is. Every file system error in this function answers
  // kOutsideTree, so a place that cannot be determined is not quoted.
  const std::filesystem::path absolute = std::filesystem::absolute(tree / path, code);
  if (code) return ConfigText::kOutsideTree;
  // canonical needs an existing file and resolves every link, including those above the tree: with
  // /repo linked to /data/repo, /repo/tolvane.yml counts as reached through a link.
  const std::filesystem::path real = std::filesystem::canonical(absolute, code);
  if (code) return ConfigText::kOutsideTree;
  // Any link on the way makes the written path differ from the real one.
  if (real != absolute.lexically_normal()) return ConfigText::kThroughLink;
  const std::filesystem::path real_tree = std::filesystem::canonical(tree, code);
  if (code) return ConfigText::kOutsideTree;
  const std::filesystem::path inside = real.lexically_relative(real_tree);
  // For the tree /w/repo, the file /w/other/t.yml gives "../other/t.yml" and is refused. Emptiness
  // is tested first, because an empty path has no first element to read.
  if (inside.empty() || *inside.begin() == "..") return ConfigText::kOutsideTree;
  return ConfigText::kQuoted;
}

base::Result<FileConfig> read_config_file(const std::filesystem::path& path, ConfigText shown) {
  auto content = base::read_text_file(path);
  if (!content) {
    const base::IoError& error = content.error();
    if (error.os_code() == ENOENT) return base::Error(base::errors::ConfigNotFound{path});
    return base::Error(base::errors::ReadConfig{path, error});
  }
  std::string_view text = *content;
  // The view shrinks while `content` keeps the bytes, so `content` must outlive `text`. The parser
  // and the error description below get the same shortened text.
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  // Only kQuoted is replaced, so an earlier reason for not quoting is kept.
  if (shown == ConfigText::kQuoted && text.find('\0') != std::string_view::npos) shown = ConfigText::kNulBytes;
  yaml::Result<FileConfig> parsed = parse_config_text(text, shown);
  if (!parsed) {
    return base::Error(base::errors::ParseConfig{path, describe_config_error(parsed.error(), text, shown)});
  }
  // Checked for each file before any merge, so the error names the file that holds the blank name.
  for (const auto& [name, settings] : parsed->generators) {
    if (is_blank_after_trimming(name)) {
      return base::Error(base::errors::ParseConfig{path, "a generator name must be non-empty"});
    }
  }
  return std::move(parsed).value();
}

base::Result<LoadedConfig> load_config(const std::vector<std::filesystem::path>& paths, bool no_config,
                                       const std::filesystem::path& directory) {
  LoadedConfig loaded;
  // Wins over named paths as well: the result is a default configuration with no files.
  if (no_config) return loaded;
  if (!paths.empty()) {
    for (const std::filesystem::path& path : paths) {
      // A named file that fails ends the load with its error, and what was merged from earlier
      // files is dropped.
      TOLVANE_ASSIGN_OR_RETURN(FileConfig file, read_config_file(path, config_text_shown(path, directory)));
      merge_file_config(loaded.config, file);
      loaded.files.push_back(path);
    }
    return loaded;
  }
  for (const std::string_view name : kConfigFileNames) {
    std::filesystem::path candidate = directory / name;
    // A directory or a dangling link with one of the names is passed over, and the next name is
    // tried.
    if (!names_regular_file(candidate)) continue;
    TOLVANE_ASSIGN_OR_RETURN(loaded.config, read_config_file(candidate, config_text_shown(candidate, directory)));
    loaded.files.push_back(std::move(candidate));
    // Discovery takes one file only; going on would overwrite the configuration, which is assigned
    // here and not merged.
    break;
  }
  // Finding no file is not an error: the defaults are returned with an empty file list.
  return loaded;
}

}  // namespace tolvane::settings
