// Operations whose methods were named apart (`get_x_2`) and whose own types tolvane names after the new name
// (`GetX2Response`), where the reference refuses two methods of one name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

bool renamed_type_word_char(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool renamed_type_digit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string_view> renamed_type_tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  for (std::size_t at = 0; at < line.size();) {
    std::size_t end = at + 1;
    if (renamed_type_word_char(line[at])) {
      while (end < line.size() && renamed_type_word_char(line[end])) ++end;
    }
    tokens.push_back(line.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// Ours is theirs with one run of digits (after "_", or after a letter or digit) put inside or at its end:
// `GetX2Response` for `GetXResponse`, `get_x_2` for `get_x`.
bool renamed_type_adds_number(std::string_view ours, std::string_view theirs) {
  if (ours.size() <= theirs.size()) return false;
  std::size_t same = 0;
  while (same < theirs.size() && ours[same] == theirs[same]) ++same;
  std::size_t end = same;
  if (end < ours.size() && ours[end] == '_') ++end;
  const std::size_t digits = end;
  while (end < ours.size() && renamed_type_digit(ours[end])) ++end;
  if (end == digits || same == 0) return false;
  return ours.substr(end) == theirs.substr(same);
}

bool accept_number_added_to_names(const FileView&, std::string_view reference_line, std::string_view tolvane_line) {
  const std::vector<std::string_view> ours = renamed_type_tokens(tolvane_line);
  const std::vector<std::string_view> theirs = renamed_type_tokens(reference_line);
  if (ours.size() != theirs.size()) return false;
  bool added = false;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    if (ours[i] == theirs[i]) continue;
    if (!renamed_type_adds_number(ours[i], theirs[i])) return false;
    added = true;
  }
  return added;
}

}  // namespace

const DepartureRule kOperationTypesAfterRenamedMethodsRule{.accept_hunk = accept_number_added_to_names};

}  // namespace tolvane::departures
