// Inline schemas that would form another schema's type name, written by tolvane as types of their own
// (`<Name>Inline`, `<Name>Inline2`, ...) where the reference writes one type of the name for both.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text with every name that ends in a twin's suffix (`Inline`, or `_inline` for a module, then digits) written
// without it.
std::string without_twin_suffixes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool dropped = false;
    for (const std::string_view suffix : {std::string_view("Inline"), std::string_view("_inline")}) {
      if (i == 0 || !is_name_char(text[i - 1]) || text.substr(i, suffix.size()) != suffix) continue;
      std::size_t end = i + suffix.size();
      while (end < text.size() && is_digit(text[end])) ++end;
      if (end < text.size() && is_name_char(text[end])) continue;
      i = end;
      dropped = true;
      break;
    }
    if (!dropped) out.push_back(text[i++]);
  }
  return out;
}

bool names_a_twin(std::string_view line) { return without_twin_suffixes(line) != line; }

// An import of a twin, or its entry in a module's list of imported, exported or lazily imported names: a line that
// tolvane's tree may have where the reference's has none, since the reference writes no such type.
bool declares_a_twin(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos || !names_a_twin(line)) return false;
  const std::string_view rest = line.substr(start);
  if (rest.starts_with("from ") || rest.starts_with("import ") || rest.starts_with("\"")) return true;
  // `    Name,` in a parenthesised import.
  return rest.size() > 1 && rest.ends_with(",") && is_identifier(rest.substr(0, rest.size() - 1));
}

}  // namespace

LocateResult locate_inline_type_twin(const FileView& view) {
  if (!view.path.ends_with(".py")) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  // Within the window, each of tolvane's lines is the reference's next line once the twins' names are written as
  // the reference writes them, or else a line of its own that declares a twin.
  bool twin = false;
  std::size_t next = window->reference_start;
  for (std::size_t i = window->tolvane_start; i < window->tolvane_end; ++i) {
    const std::string& line = view.tolvane_lines[i];
    twin = twin || names_a_twin(line);
    if (next < window->reference_end && without_twin_suffixes(line) == view.reference_lines[next]) {
      ++next;
    } else if (!declares_a_twin(line)) {
      return std::monostate{};
    }
  }
  if (!twin || next != window->reference_end) return std::monostate{};
  return *window;
}

bool accept_inline_type_twin_module(const DepartureFacts&, std::string_view path, bool only_in_tolvane) {
  if (!only_in_tolvane || !path.ends_with(".py")) return false;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || !path.substr(0, slash + 1).ends_with("/types/")) return false;
  // A module `<name>_inline.py` or `<name>_inline<digits>.py` of a `types` package.
  std::string_view stem = path.substr(slash + 1, path.size() - slash - 1 - std::string_view(".py").size());
  while (!stem.empty() && is_digit(stem.back())) stem.remove_suffix(1);
  return stem.size() > std::string_view("_inline").size() && stem.ends_with("_inline");
}

const DepartureRule kInlineTypeTwinNamedApartRule{
    .locate = locate_inline_type_twin,
    .accept_unpaired_file = accept_inline_type_twin_module};

}  // namespace tolvane::departures
