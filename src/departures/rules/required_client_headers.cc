// Headers that most operations declare and every declaring one requires, taken by the root client as required
// arguments and always sent, where the reference takes them as optional arguments and sends them only when given.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/client_headers.h"

namespace tolvane::departures {

namespace {

bool is_client_wrapper(std::string_view path) {
  return path == "core/client_wrapper.py" || path.ends_with("/core/client_wrapper.py");
}

bool is_client_module(std::string_view path) { return path == "client.py" || path.ends_with("/client.py"); }

bool is_documentation(std::string_view path) { return path == "README.md" || path == "reference.md"; }

// The constructor parameter names of the headers this departure makes required.
const std::set<std::string>& required_header_parameters(const DepartureFacts& facts) {
  return facts.required_header_parameters.get([&] {
    std::set<std::string> names;
    if (!facts.document) return names;
    const ir::HeaderStatistics statistics = ir::header_statistics(*facts.document);
    for (const ir::ClientHeader& header : ir::collect_client_headers(*facts.document, {}).headers) {
      if (header.credential || header.presence != ir::HeaderPresence::Required) continue;
      const ir::HeaderUsage* usage = statistics.usages.get(header.header);
      if (usage && ir::takes_required_argument(*usage, statistics.operation_count)) names.insert(header.parameter);
    }
    return names;
  });
}

std::size_t indent_of(std::string_view line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at == std::string_view::npos ? line.size() : at;
}

// `<name>` when `text` is `<name><separator>` followed by more, and the name is one of the departure's.
bool starts_with_required_name(const FileView& view, std::string_view text, std::string_view separator) {
  const std::size_t end = text.find(separator);
  if (end == std::string_view::npos || end == 0) return false;
  return required_header_parameters(view.facts).contains(std::string(text.substr(0, end)));
}

// `client = <Class>()` as the documentation writes a construction without arguments.
bool is_bare_construction(std::string_view line) {
  constexpr std::string_view kHead = "client = ";
  if (!line.starts_with(kHead) || !line.ends_with("()")) return false;
  return is_identifier(line.substr(kHead.size(), line.size() - kHead.size() - 2));
}

// The window of the client wrapper's header assignments: each required header's `if self._<name> is not None:` and
// its indented assignment in the reference against the assignment alone in tolvane, from the first such header to the
// last; the lines between are the same, or differ only in the value text of a header.
LocateResult locate_sent_headers(const FileView& view) {
  const std::set<std::string>& names = required_header_parameters(view.facts);
  const std::vector<std::string>& theirs = view.reference_lines;
  const std::vector<std::string>& ours = view.tolvane_lines;
  auto guarded_name = [&](std::size_t r) -> bool {
    constexpr std::string_view kHead = "if self._";
    constexpr std::string_view kTail = " is not None:";
    const std::string_view line = theirs[r];
    const std::size_t indent = indent_of(line);
    const std::string_view rest = line.substr(indent);
    if (!rest.starts_with(kHead) || !rest.ends_with(kTail) || r + 1 >= theirs.size()) return false;
    const std::string name(rest.substr(kHead.size(), rest.size() - kHead.size() - kTail.size()));
    if (!names.contains(name)) return false;
    const std::string_view next = theirs[r + 1];
    return indent_of(next) == indent + 4 && next.substr(indent + 4).starts_with("headers[");
  };
  auto same_assignment = [&](std::string_view reference_line, std::string_view tolvane_line) {
    return reference_line == tolvane_line || accept_client_header_value_text(view, reference_line, tolvane_line);
  };
  std::size_t r = 0;
  while (r < theirs.size() && !guarded_name(r)) ++r;
  if (r == theirs.size()) return std::monostate{};
  // The first guarded assignment, unguarded, finds the start in tolvane's lines.
  const std::size_t indent = indent_of(theirs[r]);
  const std::string first = std::string(indent, ' ') + theirs[r + 1].substr(indent + 4);
  std::size_t t = 0;
  while (t < ours.size() && !same_assignment(first, ours[t])) ++t;
  if (t == ours.size()) return std::monostate{};
  LineWindow window{r, r, t, t};
  while (r < theirs.size() && t < ours.size()) {
    if (guarded_name(r)) {
      if (indent_of(theirs[r]) != indent) return std::monostate{};
      const std::string unguarded = std::string(indent, ' ') + theirs[r + 1].substr(indent + 4);
      if (!same_assignment(unguarded, ours[t])) return std::monostate{};
      r += 2;
      ++t;
      window.reference_end = r;
      window.tolvane_end = t;
    } else if (indent_of(theirs[r]) == indent && theirs[r].substr(indent).starts_with("return ")) {
      break;
    } else if (same_assignment(theirs[r], ours[t])) {
      ++r;
      ++t;
    } else {
      break;
    }
  }
  return window;
}

}  // namespace

LocateResult locate_required_client_headers(const FileView& view) {
  if (!is_client_wrapper(view.path) || required_header_parameters(view.facts).empty()) return std::monostate{};
  return locate_sent_headers(view);
}

// The constructor parameters and their docstring entries: `<name>: typing.Optional[<T>] = None,` against
// `<name>: <T>,`, and `<name> : typing.Optional[<T>]` against `<name> : <T>`; in the documentation, a construction
// without arguments against its first line with arguments.
bool accept_required_client_header_pair(const FileView& view, std::string_view reference_line,
                                        std::string_view tolvane_line) {
  if (is_documentation(view.path)) {
    return is_bare_construction(reference_line) && !required_header_parameters(view.facts).empty() &&
           tolvane_line == reference_line.substr(0, reference_line.size() - 1);
  }
  if (!is_client_wrapper(view.path) && !is_client_module(view.path)) return false;
  const std::size_t indent = indent_of(reference_line);
  if (indent == 0 || indent_of(tolvane_line) != indent ||
      reference_line.substr(0, indent) != tolvane_line.substr(0, indent)) {
    return false;
  }
  const std::string_view theirs = reference_line.substr(indent);
  const std::string_view ours = tolvane_line.substr(indent);
  for (const std::string_view separator : {std::string_view(": "), std::string_view(" : ")}) {
    if (!starts_with_required_name(view, theirs, separator)) continue;
    const std::size_t name_end = theirs.find(separator) + separator.size();
    if (!ours.starts_with(theirs.substr(0, name_end))) return false;
    const std::string_view annotation_theirs = theirs.substr(name_end);
    std::string_view annotation_ours = ours.substr(name_end);
    const bool parameter = separator == ": ";
    if (parameter) {
      if (!annotation_ours.ends_with(',')) return false;
      annotation_ours.remove_suffix(1);
    } else if (!is_client_module(view.path)) {
      return false;
    }
    const std::string expected =
        "typing.Optional[" + std::string(annotation_ours) + "]" + (parameter ? " = None," : "");
    return !annotation_ours.empty() && annotation_theirs == expected;
  }
  return false;
}

// The documentation's argument lines that pass a required header its placeholder, and the closing parenthesis of a
// construction that the reference writes without arguments.
bool accept_required_client_header_line(const FileView& view, std::string_view tolvane_line) {
  if (!is_documentation(view.path) || required_header_parameters(view.facts).empty()) return false;
  if (tolvane_line == ")") {
    for (const std::string& line : view.reference_lines) {
      if (is_bare_construction(line)) return true;
    }
    return false;
  }
  const std::string_view rest = tolvane_line.substr(indent_of(tolvane_line));
  if (rest.size() == tolvane_line.size()) return false;
  return starts_with_required_name(view, rest, "=\"<") && rest.ends_with(">\",");
}

const DepartureRule kRequiredClientHeaderArgumentRule{
    .locate = locate_required_client_headers,
    .accept_hunk = accept_required_client_header_pair,
    .accept_line = accept_required_client_header_line};

}  // namespace tolvane::departures
