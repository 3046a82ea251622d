// Finding, reading and merging configuration files.
#pragma once

#include <filesystem>
#include <vector>

#include "base/result.h"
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

// One file: ConfigNotFound when it does not exist, ReadConfig when it cannot be read as UTF-8 text,
// ParseConfig when it is not a valid configuration.
[[nodiscard]] cli::Result<FileConfig> read_config_file(const std::filesystem::path& path);

// Reads and merges the named files in order (a later file wins per field), or, with no paths, the first
// of the discovery names that is a regular file in `directory`. With `no_config` nothing is read.
[[nodiscard]] cli::Result<LoadedConfig> load_config(const std::vector<std::filesystem::path>& paths, bool no_config,
                                                    const std::filesystem::path& directory);

}  // namespace tolvane::settings
