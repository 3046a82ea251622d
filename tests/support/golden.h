// Test support: reading expected files and comparing output with them line by line.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace tolvane::testing {

// The file's bytes; the empty text when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file of the source tree, named relative to its root, e.g. "tests/cli/golden/config_defaults.txt".
inline std::string source_file(std::string_view relative) {
  return read_file(std::filesystem::path(TOLVANE_SOURCE_DIR) / relative);
}

// The first line at which the two texts differ, as "line N: got `...`, expected `...`"; empty when they are equal
// line by line.
inline std::string first_difference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string line_a, line_e;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a));
    const bool more_e = static_cast<bool>(std::getline(e, line_e));
    if (!more_a && !more_e) return "";
    if (!more_a || !more_e || line_a != line_e) {
      return "line " + std::to_string(line) + ": got `" + (more_a ? line_a : "<end>") + "`, expected `" +
             (more_e ? line_e : "<end>") + "`";
    }
  }
}

}  // namespace tolvane::testing
