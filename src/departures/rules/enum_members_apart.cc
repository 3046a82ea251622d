// Enum values whose formed member names meet, kept by tolvane as members named apart where the reference writes
// one member of the name (the later value left out) or binds the name twice.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

// The member name and the literal of "    NAME = <literal>", or none.
std::optional<std::pair<std::string_view, std::string_view>> member_line(std::string_view line) {
  if (!line.starts_with("    ") || line.size() < 5 || line[4] == ' ') return std::nullopt;
  const std::size_t equals = line.find(" = ");
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = line.substr(4, equals - 4);
  const std::string_view literal = line.substr(equals + 3);
  if (!is_identifier(name) || literal.empty() || (literal.front() != '"' && literal.front() != '\'')) {
    return std::nullopt;
  }
  return std::pair{name, literal};
}

// A line of the enum class that names a member: its assignment, its `visit` parameter or branch, or a line of the
// `visit` signature, which the formatter splits over lines once it grows.
bool names_a_member(std::string_view line) {
  if (line.empty() || member_line(line)) return true;
  if (line.starts_with("    def visit(") || line == "        self," || line == "    ) -> T_Result:") return true;
  if (line.starts_with("        ") && line.ends_with(": typing.Callable[[], T_Result],")) return true;
  if (line.starts_with("        if self is ") && line.ends_with(":")) return true;
  return line.starts_with("            return ") && line.ends_with("()");
}

struct Members {
  std::vector<std::string_view> names;
  std::set<std::string_view> literals;
};

Members members_of(const std::vector<std::string>& lines) {
  Members members;
  for (const std::string& line : lines) {
    if (const auto member = member_line(line)) {
      members.names.push_back(member->first);
      members.literals.insert(member->second);
    }
  }
  return members;
}

bool all_name_members(const std::vector<std::string>& lines, std::size_t start, std::size_t end) {
  for (std::size_t i = start; i < end; ++i) {
    if (!names_a_member(lines[i])) return false;
  }
  return true;
}

}  // namespace

LocateResult locate_enum_member_named_apart(const FileView& view) {
  if (!view.path.ends_with(".py")) return std::monostate{};
  bool enum_class = false;
  for (const std::string& line : view.tolvane_lines) enum_class = enum_class || line.ends_with("(enum.StrEnum):");
  if (!enum_class) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window || !all_name_members(view.reference_lines, window->reference_start, window->reference_end) ||
      !all_name_members(view.tolvane_lines, window->tolvane_start, window->tolvane_end)) {
    return std::monostate{};
  }
  // tolvane's members: every value the reference's have, each under a name of its own, and a value more or a
  // name the reference binds twice.
  const Members theirs = members_of(view.reference_lines);
  const Members ours = members_of(view.tolvane_lines);
  const std::set<std::string_view> our_names(ours.names.begin(), ours.names.end());
  const std::set<std::string_view> their_names(theirs.names.begin(), theirs.names.end());
  for (const std::string_view literal : theirs.literals) {
    if (!ours.literals.contains(literal)) return std::monostate{};
  }
  if (our_names.size() != ours.names.size()) return std::monostate{};
  if (ours.literals.size() == theirs.literals.size() && their_names.size() == theirs.names.size()) {
    return std::monostate{};
  }
  return *window;
}

const DepartureRule kEnumMemberNamedApartRule{.locate = locate_enum_member_named_apart};

}  // namespace tolvane::departures
