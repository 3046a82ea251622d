// Path and query parameters whose names are ASCII marks alone (`...`, `$`), whose arguments tolvane names with the
// marks spelled (`dot_dot_dot`) where the reference writes an argument without a name.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

constexpr std::array<std::string_view, 35> kSpelledArgumentMarks = {
    "tab",      "newline",      "space",        "exclamation", "quote",       "hash",      "dollar",
    "percent",  "ampersand",    "apostrophe",   "left_paren",  "right_paren", "asterisk",  "plus",
    "comma",    "minus",        "dot",          "slash",       "colon",       "semicolon", "less_than",
    "equals",   "greater_than", "question",     "at",          "left_bracket", "backslash", "right_bracket",
    "caret",    "underscore",   "backtick",     "left_brace",  "pipe",        "right_brace", "tilde"};

bool spelled_argument_word_char(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether the word is mark names joined by "_" (`dot_dot_dot`, `left_paren_dollar`).
bool is_spelled_marks(std::string_view word) {
  while (!word.empty()) {
    bool matched = false;
    for (const std::string_view mark : kSpelledArgumentMarks) {
      if (!word.starts_with(mark)) continue;
      const std::string_view rest = word.substr(mark.size());
      if (!rest.empty() && rest.front() != '_') continue;
      word = rest.empty() ? rest : rest.substr(1);
      matched = true;
      break;
    }
    if (!matched) return false;
  }
  return true;
}

// The line with every whole word of spelled marks left out.
std::string without_spelled_marks(std::string_view line, bool& removed) {
  std::string out;
  for (std::size_t at = 0; at < line.size();) {
    if (!spelled_argument_word_char(line[at]) || (at > 0 && spelled_argument_word_char(line[at - 1]))) {
      out += line[at++];
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && spelled_argument_word_char(line[end])) ++end;
    const std::string_view word = line.substr(at, end - at);
    if (is_spelled_marks(word)) {
      removed = true;
    } else {
      out.append(word);
    }
    at = end;
  }
  return out;
}

bool accept_spelled_argument(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) {
  if (!view.path.ends_with(".py") && !view.path.ends_with(".md")) return false;
  bool removed = false;
  bool reference_removed = false;
  return without_spelled_marks(tolvane_line, removed) == without_spelled_marks(reference_line, reference_removed) &&
         removed && !reference_removed;
}

}  // namespace

const DepartureRule kParameterNamedFromMarksRule{.accept_hunk = accept_spelled_argument};

}  // namespace tolvane::departures
