// The root client's use of server URL variables.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kIf = "        if ";
constexpr std::string_view kGuard = "        if base_url is None and environment is ";

std::string_view stripped(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const std::size_t end = line.find_last_not_of(' ');
  return line.substr(start, end - start + 1);
}

// The reference's `if <p> is not None or ...:` lines that open the block making the base URL of the variables.
struct ReferenceIf {
  std::size_t line;
  std::string condition;
};

std::vector<ReferenceIf> reference_ifs(const std::vector<std::string>& lines) {
  std::vector<ReferenceIf> found;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!line.starts_with(kIf) || !line.ends_with(":") || line.starts_with(kGuard)) continue;
    if (!lines[i + 1].starts_with("            _")) continue;
    std::string condition = line.substr(kIf.size(), line.size() - kIf.size() - 1);
    if (!condition.ends_with(" is not None")) continue;
    found.push_back({i, std::move(condition)});
  }
  return found;
}

// tolvane's guarded `if`, on one line or as the formatter wrapped it: its lines and its text on one line.
struct GuardedIf {
  std::size_t start;
  std::size_t end;
  std::string text;
};

std::vector<GuardedIf> guarded_ifs(const std::vector<std::string>& lines) {
  std::vector<GuardedIf> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool parenthesised =
        lines[i] == "        if (" && i + 1 < lines.size() && lines[i + 1] == "            base_url is None";
    if (!lines[i].starts_with(kGuard) && !parenthesised) continue;
    std::string text;
    std::size_t end = i;
    while (end < lines.size()) {
      if (!text.empty()) text += ' ';
      text += stripped(lines[end]);
      ++end;
      if (lines[end - 1].ends_with(":")) break;
    }
    for (std::size_t at; (at = text.find("( ")) != std::string::npos;) text.erase(at + 1, 1);
    for (std::size_t at; (at = text.find(" )")) != std::string::npos;) text.erase(at, 1);
    // The whole condition in parentheses, as the formatter splits a long one at its `and`s.
    if (parenthesised && text.starts_with("if (") && text.ends_with("):")) {
      text = "if " + text.substr(4, text.size() - 6) + ":";
    }
    found.push_back({i, end, std::move(text)});
    i = end - 1;
  }
  return found;
}

bool reference_has_default(const std::vector<std::string>& lines, std::string_view environment) {
  for (const std::string& line : lines) {
    if (line.starts_with("        environment: ") && line.ends_with(" = " + std::string(environment) + ",")) return true;
  }
  return false;
}

}  // namespace

// Every `if <variables given>:` of the reference against tolvane's `if base_url is None and environment is <the
// default environment> and <variables given>:`, the rest of the window equal.
LocateResult locate_explicit_location_over_server_variables(const FileView& view) {
  if (view.path != "client.py" && !view.path.ends_with("/client.py")) return std::monostate{};
  const std::vector<ReferenceIf> theirs = reference_ifs(view.reference_lines);
  const std::vector<GuardedIf> ours = guarded_ifs(view.tolvane_lines);
  if (theirs.empty() || theirs.size() != ours.size()) return std::monostate{};
  for (std::size_t k = 0; k < theirs.size(); ++k) {
    const std::string prefix(kGuard.substr(8));  // without the indentation
    if (!ours[k].text.starts_with(prefix)) return std::monostate{};
    const std::string_view rest = std::string_view(ours[k].text).substr(prefix.size());
    const std::size_t and_at = rest.find(" and ");
    if (and_at == std::string_view::npos) return std::monostate{};
    const std::string_view environment = rest.substr(0, and_at);
    if (!reference_has_default(view.reference_lines, environment)) return std::monostate{};
    const std::string& condition = theirs[k].condition;
    const bool several = condition.find(" or ") != std::string::npos;
    const std::string expected =
        prefix + std::string(environment) + " and " + (several ? "(" + condition + ")" : condition) + ":";
    if (ours[k].text != expected) return std::monostate{};
  }
  std::vector<std::string> replaced;
  std::size_t at = ours.front().start;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    replaced.insert(replaced.end(), view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(at),
                    view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(ours[k].start));
    replaced.push_back(view.reference_lines[theirs[k].line]);
    at = ours[k].end;
  }
  const std::size_t reference_end = theirs.back().line + 1;
  const std::vector<std::string> expected(
      view.reference_lines.begin() + static_cast<std::ptrdiff_t>(theirs.front().line),
      view.reference_lines.begin() + static_cast<std::ptrdiff_t>(reference_end));
  if (replaced != expected) return std::monostate{};
  return LineWindow{theirs.front().line, reference_end, ours.front().start, ours.back().end};
}

namespace {

// Compact tolvane text with each block that makes an environment of the variables written as the reference's block
// that makes a base URL of them: `if environment is E.D and (C):` as `if C:`, and `environment = E(base=F, u=
// environment.u, ...)` as `base_url = F`. Empty when a block is not of that shape.
std::string variables_blocks_as_reference(std::string text) {
  // The whole condition in parentheses, as the formatter splits a long one at its `and`s: the outer pair goes.
  constexpr std::string_view kWrappedGuardStart = "if(environmentis";
  for (std::size_t at = 0; (at = text.find(kWrappedGuardStart, at)) != std::string::npos;) {
    const std::size_t colon = text.find("):", at);
    if (colon == std::string::npos) return {};
    text.erase(colon, 1);
    text.erase(at + 2, 1);
    at += 2;
  }
  constexpr std::string_view kGuardStart = "ifenvironmentis";
  for (std::size_t at = 0; (at = text.find(kGuardStart, at)) != std::string::npos;) {
    // The environment's class may hold "and"; its member, in capitals, does not.
    const std::size_t dot = text.find('.', at + kGuardStart.size());
    const std::size_t and_at = dot == std::string::npos ? dot : text.find("and", dot);
    const std::size_t colon = text.find("):", at);
    if (and_at == std::string::npos) return {};
    const std::size_t condition = and_at + 3;
    if (text.compare(condition, 1, "(") == 0 && colon != std::string::npos) {
      text.erase(colon, 1);
      text.erase(condition, 1);
    }
    text.erase(at + 2, condition - at - 2);
    at += 2;
  }
  for (std::size_t at = 0; (at = text.find("environment=", at)) != std::string::npos;) {
    const std::size_t open = text.find("(base=", at);
    if (open == std::string::npos) break;
    const std::string_view class_name = std::string_view(text).substr(at + 12, open - at - 12);
    if (!is_identifier(class_name)) {
      at += 12;
      continue;
    }
    const std::size_t format = text.find(".format(", open);
    if (format == std::string::npos) return {};
    const std::size_t format_end = text.find(')', format);
    if (format_end == std::string::npos) return {};
    std::size_t end = format_end + 1;
    while (text.compare(end, 1, ",") == 0) {
      const std::size_t equals = text.find("=environment.", end);
      if (equals == std::string::npos || equals == end + 1) break;
      const std::string field = text.substr(end + 1, equals - end - 1);
      const std::string reading = "=environment." + field;
      if (!is_identifier(field) || text.compare(equals, reading.size(), reading) != 0) break;
      end = equals + reading.size();
    }
    if (text.compare(end, 1, ",") == 0) ++end;
    if (end == text.size()) {
      // The window ends before the call's closing parenthesis, which then closes the reference's `format(`.
      text.erase(format_end);
    } else {
      if (text.compare(end, 1, ")") != 0) return {};
      text.erase(end, 1);
      text.erase(format_end + 1, end - format_end - 1);
    }
    text.replace(at, open + 6 - at, "base_url=");
    at += 9;
  }
  return text;
}

}  // namespace

// The reference's block that makes a base URL of the variables, which a client of several URLs never reads,
// against tolvane's block that makes the default environment's `base` of them, the rest of the window equal.
LocateResult locate_server_variables_beside_operation_servers(const FileView& view) {
  if (view.path != "client.py" && !view.path.ends_with("/client.py")) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  const auto lines = [](const std::vector<std::string>& all, std::size_t start, std::size_t end) {
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(start),
                                    all.begin() + static_cast<std::ptrdiff_t>(end));
  };
  const std::string ours = compact_lines(lines(view.tolvane_lines, window->tolvane_start, window->tolvane_end));
  if (ours.find("ifenvironmentis") == std::string::npos) return std::monostate{};
  const std::string restored = variables_blocks_as_reference(ours);
  if (restored.empty() ||
      restored != compact_lines(lines(view.reference_lines, window->reference_start, window->reference_end))) {
    return std::monostate{};
  }
  return *window;
}

const DepartureRule kExplicitLocationOverServerVariablesRule{.locate = locate_explicit_location_over_server_variables};
const DepartureRule kServerVariablesBesideOperationServersRule{
    .locate = locate_server_variables_beside_operation_servers};

}  // namespace tolvane::departures
