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

bool mentions_place_dependent(std::string_view text) {
  for (std::string_view word : kPlaceDependent) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

std::string_view trim_spaces(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  return line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
}

// A pyproject.toml: only its `[tool.ruff...]` tables hold ruff's settings; other tables (a packaging tool's
// `include`, say) do not matter. Ruff mentioned anywhere else (dotted keys, inline tables) is unclear.
Found classify_pyproject(const std::string& text) {
  bool has_ruff_table = false;
  bool in_ruff_table = false;
  bool in_tool_table = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = trim_spaces(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.starts_with('[')) {
      in_ruff_table = line.starts_with("[tool.ruff]") || line.starts_with("[tool.ruff.");
      in_tool_table = line.starts_with("[tool]");
      has_ruff_table = has_ruff_table || in_ruff_table;
      if (!in_ruff_table && line.find("ruff") != std::string_view::npos) return Found::Unclear;
      continue;
    }
    if (in_ruff_table) {
      if (mentions_place_dependent(line)) return Found::Unclear;
    } else if (!line.starts_with('#')) {
      // Another table may name ruff (a pinned dev dependency `ruff = "..."`); only a key that reaches ruff's
      // table does matter: `tool.ruff.x = ...`, or `ruff = {...}` in `[tool]`.
      const std::string_view key = trim_spaces(line.substr(0, line.find('=')));
      if (key.find("tool.ruff") != std::string_view::npos || (in_tool_table && key.starts_with("ruff"))) {
        return Found::Unclear;
      }
    }
  }
  if (has_ruff_table) return Found::Settings;
  return contains(text, "requires-python") ? Found::Unclear : Found::Nothing;
}

// What one candidate file means for the module's settings.
Found classify(std::string_view name, const std::string& text) {
  if (name == "pyproject.toml") return classify_pyproject(text);
  // ruff would look for a requires-python beside a file without a target version
  if (!contains(text, "target-version") || mentions_place_dependent(text)) return Found::Unclear;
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
  for (std::string_view name : kConfigNames) {
    const fs::path candidate = directory / name;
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
  // Nothing here: what the parent resolves to, found once for all the directories below it.
  if (directory != directory.parent_path() && !directory.empty()) return arguments_for(directory.parent_path());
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
