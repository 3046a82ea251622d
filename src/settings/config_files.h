// Finding, reading and merging configuration files.
#pragma once

#include <filesystem>
#include <vector>

#include "base/result.h"
#include "settings/config_reader.h"
#include "settings/generator_settings.h"

namespace tolvane::settings {

// The names tried, in this order, in the directory of discovery.
inline constexpr std::array<std::string_view, 4> kConfigFileNames = {"tolvane.yml", "tolvane.yaml", ".tolvane.yml",
                                                                     ".tolvane.yaml"};

// The merge of every file read, and the files in reading order.
struct LoadedConfig {
  FileConfig config;
  std::vector<std::filesystem::path> files;
};

// Whether a message may quote the text of the configuration file at `path` (relative to `tree` when not
// absolute): only when it lies inside `tree` and is reached without following a symbolic link. A
// repository can ship a `tolvane.yml` that links to a credentials file, and its error lands in a CI log.
[[nodiscard]] ConfigText config_text_shown(const std::filesystem::path& path, const std::filesystem::path& tree);

// One file: ConfigNotFound when it does not exist, ReadConfig when it cannot be read as UTF-8 text,
// ParseConfig when it is not a valid configuration. Its message quotes the file's text only where `shown`
// allows and the text holds no NUL byte.
[[nodiscard]] base::Result<FileConfig> read_config_file(const std::filesystem::path& path, ConfigText shown);

// Reads and merges the named files in order (a later file wins per field), or, with no paths, the first
// of the discovery names that is a regular file in `directory`. With `no_config` nothing is read. A
// file's text is quoted in its error only where config_text_shown allows it with `directory` as the tree.
[[nodiscard]] base::Result<LoadedConfig> load_config(const std::vector<std::filesystem::path>& paths, bool no_config,
                                                     const std::filesystem::path& directory);

}  // namespace tolvane::settings
