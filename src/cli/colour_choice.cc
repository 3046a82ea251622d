// Whether the comparison report is coloured: the terminal test of standard error, NO_COLOR and CLICOLOR_FORCE.
#include "cli/colour_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/utf8.h"

namespace tolvane::cli {

namespace {

// A variable's value when it is set and valid Unicode; non-Unicode values count as unset.
std::optional<std::string_view> unicode_value(std::optional<std::string_view> value) {
  if (value && platform::is_valid_utf8(*value)) return value;
  return std::nullopt;
}

std::optional<std::string_view> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

}  // namespace

bool colour_wanted(bool stderr_is_terminal, std::optional<std::string_view> no_color,
                   std::optional<std::string_view> clicolor_force) {
  no_color = unicode_value(no_color);
  if (no_color && !no_color->empty()) return false;
  clicolor_force = unicode_value(clicolor_force);
  if (clicolor_force) {
    std::u32string chars = platform::decode_utf8(*clicolor_force);
    // One character turns colour on unless it is "0"; two or more always do ("00" included).
    if (chars.size() >= 2 || (chars.size() == 1 && chars[0] != U'0')) return true;
  }
  return stderr_is_terminal;
}

bool colour_wanted_for_stderr() {
  return colour_wanted(isatty(STDERR_FILENO) == 1, environment("NO_COLOR"), environment("CLICOLOR_FORCE"));
}

}  // namespace tolvane::cli
