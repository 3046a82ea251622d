// Header values written into the request headers of raw clients.
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

bool is_raw_client_path(std::string_view path) {
  return path == "raw_client.py" || path.ends_with("/raw_client.py");
}

}  // namespace

// `<indent>"<header>": <name>.value if <name> is not None else None,` (or its first line alone, where the formatter
// wrapped the entry) against the same line with `str(<name>)` in place of `<name>.value`.
bool accept_enum_header_value_text(const FileView& view, std::string_view reference_line,
                                   std::string_view tolvane_line) {
  if (!is_raw_client_path(view.path)) return false;
  const std::size_t indent = reference_line.find_first_not_of(' ');
  if (indent == std::string_view::npos || reference_line[indent] != '"') return false;
  const std::size_t separator = reference_line.find("\": ", indent + 1);
  if (separator == std::string_view::npos) return false;
  const std::size_t name_start = separator + 3;
  constexpr std::string_view kValue = ".value";
  const std::size_t name_end = reference_line.find(kValue, name_start);
  if (name_end == std::string_view::npos || name_end == name_start) return false;
  const std::string_view name = reference_line.substr(name_start, name_end - name_start);
  if (name.find_first_of(" .()\"") != std::string_view::npos) return false;
  const std::string_view rest = reference_line.substr(name_end + kValue.size());
  if (!rest.empty() && rest != " if " + std::string(name) + " is not None else None,") return false;
  std::string expected(reference_line.substr(0, name_start));
  expected.append("str(").append(name).append(")").append(rest);
  return tolvane_line == expected;
}

}  // namespace tolvane::departures
