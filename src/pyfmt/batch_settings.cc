// Whether, and with which settings arguments, a batch run of ruff formats a module as a run on it alone would.
#include "pyfmt/batch_settings.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace tolvane::pyfmt {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kConfigNames = {".ruff.toml", "ruff.toml", "pyproject.toml"};

// Words whose presence makes the settings depend on the file's place or on other files. A plain text search:
// a false alarm only costs speed.
constexpr std::array<std::string_view, 4> kPlaceDependent = {"exclude", "include", "extend", "per-file-target-version"};

std::optional<std::string> read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool contains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

enum class Found { Nothing, Settings, Unclear };

// What one candidate file means for the module's settings.
Found classify(std::string_view name, const std::string& text) {
  if (name == "pyproject.toml") {
    if (contains(text, "[tool.ruff")) {
      // ruff reads requires-python from the same file either way.
    } else if (contains(text, "ruff") || contains(text, "requires-python")) {
      return Found::Unclear;
    } else {
      return Found::Nothing;
    }
  } else if (!contains(text, "target-version")) {
    return Found::Unclear;  // ruff would look for a requires-python beside it
  }
  for (std::string_view word : kPlaceDependent) {
    if (contains(text, word)) return Found::Unclear;
  }
  return Found::Settings;
}

}  // namespace

std::optional<std::vector<std::string>> BatchSettings::arguments_for(const fs::path& directory) {
  auto found = cache_.find(directory);
  if (found != cache_.end()) return found->second;
  auto arguments = resolve(directory);
  cache_.emplace(directory, arguments);
  return arguments;
}

std::optional<std::vector<std::string>> BatchSettings::resolve(const fs::path& directory) {
  fs::path current = directory;
  while (true) {
    for (std::string_view name : kConfigNames) {
      const fs::path candidate = current / name;
      std::error_code error;
      const fs::file_status status = fs::status(candidate, error);
      if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
        return std::nullopt;
      }
      if (!fs::exists(status)) continue;
      auto text = read_text(candidate);
      if (!text) return std::nullopt;
      switch (classify(name, *text)) {
        case Found::Nothing:
          continue;
        case Found::Unclear:
          return std::nullopt;
        case Found::Settings:
          return std::vector<std::string>{"--config", candidate.string()};
      }
    }
    if (current == current.parent_path() || current.empty()) break;
    current = current.parent_path();
  }
  if (user_config_directory_) {
    for (std::string_view name : kConfigNames) {
      std::error_code error;
      if (fs::exists(*user_config_directory_ / name, error) || error) return std::nullopt;
    }
  }
  return std::vector<std::string>{"--isolated"};
}

std::optional<fs::path> ruff_user_config_directory() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
    return fs::path(xdg) / "ruff";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".config" / "ruff";
  }
  return std::nullopt;
}

}  // namespace tolvane::pyfmt
