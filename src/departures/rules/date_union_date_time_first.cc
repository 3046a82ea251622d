// A union of a date-time and a date member whose date-time member tolvane writes first, where the reference keeps
// the document's order: on one line, one member moved in front of the members before it; wrapped one member a
// line, the two members' lines traded.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

// Whether `text` names the `dt.date` type itself (not `dt.datetime`).
bool names_plain_date(std::string_view text) {
  constexpr std::string_view kDate = "dt.date";
  for (std::size_t at = text.find(kDate); at != std::string_view::npos; at = text.find(kDate, at + 1)) {
    const std::size_t end = at + kDate.size();
    if (end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) return true;
  }
  return false;
}

bool names_date_time(std::string_view text) { return text.find("dt.datetime") != std::string_view::npos; }

// The members of a bracketed list "[a, b, c]" that holds the character at `at`, split at its top-level ", ".
struct BracketedMembers {
  std::size_t open = 0;
  std::size_t close = 0;
  std::vector<std::string_view> items;
};

bool bracketed_members_around(std::string_view line, std::size_t at, BracketedMembers& out) {
  int depth = 0;
  std::size_t open = std::string_view::npos;
  for (std::size_t i = at + 1; i-- > 0;) {
    if (line[i] == ']' && i != at) ++depth;
    if (line[i] == '[') {
      if (depth == 0) {
        open = i;
        break;
      }
      --depth;
    }
  }
  if (open == std::string_view::npos) return false;
  depth = 0;
  std::size_t start = open + 1;
  std::vector<std::string_view> items;
  for (std::size_t i = open + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '[') ++depth;
    if (c == ']' && depth-- == 0) {
      items.push_back(line.substr(start, i - start));
      out = BracketedMembers{open, i, std::move(items)};
      return true;
    }
    if (c == ',' && depth == 0 && line.substr(i, 2) == ", ") {
      items.push_back(line.substr(start, i - start));
      start = i + 2;
    }
  }
  return false;
}

// The reference's members with the date-time one moved in front of a date member: ours.
bool date_time_moved_forward(const std::vector<std::string_view>& theirs, const std::vector<std::string_view>& ours) {
  if (theirs.size() != ours.size()) return false;
  for (std::size_t from = 1; from < theirs.size(); ++from) {
    if (!names_date_time(theirs[from])) continue;
    for (std::size_t to = 0; to < from; ++to) {
      std::vector<std::string_view> moved = theirs;
      std::rotate(moved.begin() + static_cast<std::ptrdiff_t>(to), moved.begin() + static_cast<std::ptrdiff_t>(from),
                  moved.begin() + static_cast<std::ptrdiff_t>(from) + 1);
      const bool passes_date = std::any_of(theirs.begin() + static_cast<std::ptrdiff_t>(to),
                                           theirs.begin() + static_cast<std::ptrdiff_t>(from), names_plain_date);
      if (passes_date && moved == ours) return true;
    }
  }
  return false;
}

std::string_view member_line_text(std::string_view line, std::size_t& indent) {
  indent = line.find_first_not_of(' ');
  if (indent == std::string_view::npos) return {};
  line.remove_prefix(indent);
  if (line.ends_with(',')) line.remove_suffix(1);
  return line;
}

bool accept_date_time_member_first(const FileView& view, std::string_view reference_line,
                                   std::string_view tolvane_line) {
  if (!view.path.ends_with(".py") || reference_line == tolvane_line) return false;
  // Wrapped, one member a line: a date member's line and a date-time member's line traded.
  std::size_t their_indent = 0;
  std::size_t our_indent = 0;
  const std::string_view theirs = member_line_text(reference_line, their_indent);
  const std::string_view ours = member_line_text(tolvane_line, our_indent);
  if (their_indent == our_indent && theirs.find(", ") == std::string_view::npos &&
      ours.find(", ") == std::string_view::npos &&
      ((theirs == "dt.date" && ours == "dt.datetime") || (theirs == "dt.datetime" && ours == "dt.date"))) {
    return true;
  }
  // On one line: a list around the first difference, otherwise the same (the innermost that is, else the next
  // one out).
  if (reference_line.size() != tolvane_line.size()) return false;
  const auto first = std::ranges::mismatch(reference_line, tolvane_line);
  for (auto at = static_cast<std::size_t>(first.in1 - reference_line.begin());;) {
    BracketedMembers their_members;
    BracketedMembers our_members;
    if (!bracketed_members_around(reference_line, at, their_members) ||
        !bracketed_members_around(tolvane_line, at, our_members)) {
      return false;
    }
    if (their_members.open == our_members.open && their_members.close == our_members.close &&
        reference_line.substr(0, their_members.open) == tolvane_line.substr(0, our_members.open) &&
        reference_line.substr(their_members.close) == tolvane_line.substr(our_members.close) &&
        date_time_moved_forward(their_members.items, our_members.items)) {
      return true;
    }
    if (their_members.open == 0) return false;
    at = their_members.open - 1;
  }
}

}  // namespace

const DepartureRule kDateUnionDateTimeFirstRule{.accept_hunk = accept_date_time_member_first};

}  // namespace tolvane::departures
