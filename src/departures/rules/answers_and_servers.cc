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

std::string indentation_of(std::string_view line) { return std::string(line.substr(0, line.find_first_not_of(' '))); }

// Vorn's raw client lines with the success branch of every HEAD method written as tolvane writes it: the
// `_data = typing.cast(... parse_obj_as(...))` block and its return become one `return ...(data=None)`, and the
// import of parse_obj_as goes when nothing else calls it. None when the file has no such block.
std::optional<std::vector<std::string>> head_successes_unparsed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool in_head = false;
  bool changed = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string trimmed(trim_text(line));
    if (trimmed.starts_with("def ") || trimmed.starts_with("async def ")) in_head = false;
    if (trimmed == "method=\"HEAD\",") in_head = true;
    if (in_head && trimmed == "_data = typing.cast(") {
      const std::string indent = indentation_of(line);
      std::size_t end = i + 1;
      while (end < lines.size() &&
             !(indentation_of(lines[end]) == indent && trim_text(lines[end]).starts_with("return "))) {
        ++end;
      }
      if (end == lines.size()) return std::nullopt;
      const std::string returned(trim_text(lines[end]));
      const std::string_view tail = "(response=_response, data=_data)";
      if (!returned.ends_with(tail)) return std::nullopt;
      out.push_back(indent + returned.substr(0, returned.size() - tail.size()) + "(response=_response, data=None)");
      i = end;
      changed = true;
      continue;
    }
    out.push_back(line);
  }
  if (!changed) return std::nullopt;
  bool parses = false;
  for (const std::string& line : out) parses = parses || line.find("parse_obj_as(") != std::string::npos;
  if (!parses) {
    std::erase_if(out, [](const std::string& line) {
      return line.starts_with("from ") && line.ends_with(".core.pydantic_utilities import parse_obj_as");
    });
  }
  return out;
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

}  // namespace tolvane::departures
