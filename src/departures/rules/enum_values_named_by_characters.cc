// Enum values without a letter or digit (emoji, marks beyond ASCII), whose members tolvane names by the characters'
// Unicode names (GAME_DIE) where the reference refuses the document; the names it would form ("_", "__1") are
// private names in an enum class.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

// The line with the first name of letters, digits and underscores after its indentation taken out, and that name.
std::pair<std::string, std::string_view> without_first_name(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {std::string(line), {}};
  // A `visit` branch names its member after `self is `.
  for (const std::string_view lead : {std::string_view("if self is "), std::string_view("return ")}) {
    if (line.substr(start).starts_with(lead)) start += lead.size();
  }
  std::size_t end = start;
  while (end < line.size() && (is_identifier(line.substr(end, 1)) || (line[end] >= '0' && line[end] <= '9'))) ++end;
  std::string rest(line.substr(0, start));
  rest.append(line.substr(end));
  return {std::move(rest), line.substr(start, end - start)};
}

bool named_by_characters(std::string_view name) {
  if (name.empty() || name.front() == '_') return false;
  for (const char c : name) {
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

// A literal of the value has some non-ASCII byte and no ASCII letter or digit, or the line quotes no value.
bool literal_without_letters(std::string_view line) {
  const std::size_t quote = line.find_first_of("\"'");
  if (quote == std::string_view::npos) return true;
  bool other = false;
  for (const char c : line.substr(quote)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return false;
    other = other || static_cast<unsigned char>(c) >= 0x80;
  }
  return other;
}

// The reference's member (or its `visit` parameter, branch or call) is named "_", "__1", ..., where tolvane's
// line is the same but for a name of the characters' Unicode names.
bool accept_character_named_member(const FileView& view, std::string_view reference_line,
                                   std::string_view tolvane_line) {
  if (!view.path.ends_with(".py") || !literal_without_letters(tolvane_line)) return false;
  const auto [reference_rest, reference_name] = without_first_name(reference_line);
  const auto [tolvane_rest, tolvane_name] = without_first_name(tolvane_line);
  return reference_rest == tolvane_rest && reference_name.starts_with('_') && named_by_characters(tolvane_name);
}

}  // namespace

const DepartureRule kEnumValuesNamedByCharactersRule{.accept_hunk = accept_character_named_member};

}  // namespace tolvane::departures
