// Line helpers that many departure rules share.
#include "departures/line_helpers.h"

#include <algorithm>

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::departures {

std::optional<LineWindow> differing_window(const std::vector<std::string>& reference_lines,
                                           const std::vector<std::string>& tolvane_lines) {
  // Past this check the lists differ, so at least one side of the returned window is non-empty.
  if (reference_lines == tolvane_lines) return std::nullopt;
  const std::size_t n = reference_lines.size();
  const std::size_t m = tolvane_lines.size();
  std::size_t p = 0;
  while (p < n && p < m && reference_lines[p] == tolvane_lines[p]) ++p;
  // Capping s at what the leading run left keeps the ranges from crossing when lines repeat: for
  // {a, a} against {a}, p is 1 and s stays 0, so the window is 1 to 2 against the empty 1 to 1.
  std::size_t s = 0;
  while (s < n - p && s < m - p && reference_lines[n - 1 - s] == tolvane_lines[m - 1 - s]) ++s;
  return LineWindow{p, n - s, p, m - s};
}

std::string compact_lines(const std::vector<std::string>& lines) {
  std::string out;
  // Both flags outlive a line, so a quote still open at its end keeps the next line's white space.
  char32_t open_quote = 0;
  bool escaped = false;
  for (const std::string& line : lines) {
    for (char32_t c : platform::decode_utf8(line)) {
      if (open_quote == 0) {
        if (platform::is_white_space(c)) continue;
        if (c == U'\'' || c == U'"') open_quote = c;
        platform::append_utf8(out, c);
        continue;
      }
      platform::append_utf8(out, c);
      if (c == open_quote && !escaped) open_quote = 0;
      // An escaped backslash clears the flag, so after two backslashes in a row a quote still
      // closes the string.
      escaped = c == U'\\' && !escaped;
    }
  }
  return out;
}

bool is_identifier(std::string_view text) {
  std::u32string chars = platform::decode_utf8(text);
  if (chars.empty()) return false;
  if (chars[0] != U'_' && !platform::is_alphabetic(chars[0])) return false;
  return std::all_of(chars.begin() + 1, chars.end(), [](char32_t c) {
    return c == U'_' || platform::is_alphabetic(c) || platform::is_numeric_nd_nl_no(c);
  });
}

// The result is a view into the caller's text and must not outlive it.
std::optional<std::string_view> def_method_name(std::string_view line) {
  std::string_view rest;
  if (line.starts_with("    def ")) {
    rest = line.substr(8);
  } else if (line.starts_with("    async def ")) {
    rest = line.substr(14);
  } else {
    return std::nullopt;
  }
  std::size_t paren = rest.find('(');
  if (paren == std::string_view::npos) return std::nullopt;
  std::string_view name = rest.substr(0, paren);
  // A second space after def, or type parameters as in f[T](, fails here and gives none.
  if (!is_identifier(name)) return std::nullopt;
  return name;
}

}  // namespace tolvane::departures
