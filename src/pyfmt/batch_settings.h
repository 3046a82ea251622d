// Whether, and with which settings arguments, a batch run of ruff formats a module exactly as running ruff on
// it alone through its standard input would.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::pyfmt {

// Given the module's `--stdin-filename` directory (absolute), ruff takes its settings from the closest
// `.ruff.toml`, `ruff.toml` or `pyproject.toml` with a `[tool.ruff]` table among the directory and its
// ancestors, else from the user's configuration, else its defaults. A batch of copies elsewhere resolves the
// same settings when given "--config" with that file, or "--isolated" when there is none, unless the settings
// depend on where the file lies or on other files: include and exclude patterns, `extend`, per-file target
// versions, a target version that ruff would infer from a `requires-python`, or a user configuration. Then
// there is no batch form (nothing) and the module is formatted alone. Unreadable or unclear files also give
// nothing.
class BatchSettings {
 public:
  // `user_config_directory` is where ruff looks for the user's configuration ($XDG_CONFIG_HOME/ruff or
  // ~/.config/ruff); absent when neither variable is set.
  explicit BatchSettings(std::optional<std::filesystem::path> user_config_directory)
      : user_config_directory_(std::move(user_config_directory)) {}

  std::optional<std::vector<std::string>> arguments_for(const std::filesystem::path& directory);

 private:
  std::optional<std::vector<std::string>> resolve(const std::filesystem::path& directory);

  std::optional<std::filesystem::path> user_config_directory_;
  std::map<std::filesystem::path, std::optional<std::vector<std::string>>> cache_;
};

// $XDG_CONFIG_HOME/ruff, else $HOME/.config/ruff, else nothing.
std::optional<std::filesystem::path> ruff_user_config_directory();

}  // namespace tolvane::pyfmt
