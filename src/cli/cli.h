// The parsed command line: global options and the optional subcommand with its arguments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "settings/cli_overrides.h"
#include "settings/setting_words.h"

namespace tolvane::cli {

// Paths are taken exactly as the argument holds them (any bytes); texts are valid UTF-8.

struct GenerateCmd {
  std::optional<std::string> generator;
  // The per-generation options (audiences in command-line order).
  settings::CliOverrides overrides;
  bool operator==(const GenerateCmd&) const = default;
};

struct InitCmd {
  std::optional<std::filesystem::path> output;
  bool force = false;
  bool operator==(const InitCmd&) const = default;
};

struct ConfigCmd {
  std::optional<std::string> generator;
  bool operator==(const ConfigCmd&) const = default;
};

struct CompareCmd {
  std::vector<std::filesystem::path> paths;  // command-line order; empty when none given
  std::optional<std::string> reference_command;
  std::optional<std::filesystem::path> json;  // "-" stands for standard output
  std::optional<std::filesystem::path> diff_dir;
  bool operator==(const CompareCmd&) const = default;
};

struct SchemaCmd {
  bool operator==(const SchemaCmd&) const = default;
};

struct InternalStripCmd {
  std::filesystem::path file;
  bool operator==(const InternalStripCmd&) const = default;
};

using CliCommand = std::variant<GenerateCmd, InitCmd, ConfigCmd, CompareCmd, SchemaCmd, InternalStripCmd>;

struct Cli {
  std::vector<std::filesystem::path> config;  // every --config value, in command-line order
  bool no_config = false;
  std::optional<CliCommand> command;  // absent: generate every configured generator
  bool operator==(const Cli&) const = default;
};

}  // namespace tolvane::cli
