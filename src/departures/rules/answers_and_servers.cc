// What a HEAD method does with a success, and how a server variable's default is written into its URL.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

bool ends_with_file(std::string_view path, std::string_view file) {
  return path == file || path.ends_with("/" + std::string(file));
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The line with every escape of a URL delimiter (":/?#[]@!$&'()*+,;=") written as the delimiter itself.
std::string delimiters_unescaped(std::string_view line) {
  static constexpr std::string_view kDelimiters = ":/?#[]@!$&'()*+,;=";
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '%' && i + 2 < line.size() && hex_value(line[i + 1]) >= 0 && hex_value(line[i + 2]) >= 0) {
      const char c = static_cast<char>(hex_value(line[i + 1]) * 16 + hex_value(line[i + 2]));
      if (kDelimiters.find(c) != std::string_view::npos) {
        out += c;
        i += 2;
        continue;
      }
    }
    out += line[i];
  }
  return out;
}

// Vorn's raw client lines with the success branch of every HEAD method written as tolvane writes it: one
// `return ...(data=None)`. None when the file has no such block.
std::optional<std::vector<std::string>> head_successes_unparsed(const std::vector<std::string>& lines) {
  return parsed_successes_folded(
      lines,
      [](std::string_view line, bool marked) {
        const std::string_view trimmed = trim_text(line);
        if (trimmed.starts_with("def ") || trimmed.starts_with("async def ")) marked = false;
        return marked || trimmed == "method=\"HEAD\",";
      },
      "(response=_response, data=None)");
}

}  // namespace

bool accept_server_default_delimiters(const FileView& view, std::string_view reference_line,
                                      std::string_view tolvane_line) {
  if (!ends_with_file(view.path, "environment.py") || reference_line == tolvane_line) return false;
  return delimiters_unescaped(reference_line) == delimiters_unescaped(tolvane_line);
}

LocateResult locate_head_response_body(const FileView& view) {
  if (!ends_with_file(view.path, "raw_client.py")) return std::monostate{};
  const std::optional<std::vector<std::string>> theirs = head_successes_unparsed(view.reference_lines);
  if (!theirs || *theirs != view.tolvane_lines) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kHeadResponseBodyRule{.locate = locate_head_response_body};
const DepartureRule kServerVariableDefaultDelimitersRule{.accept_hunk = accept_server_default_delimiters};

}  // namespace tolvane::departures
