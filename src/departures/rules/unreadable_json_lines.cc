// A line of a JSON-lines stream that does not parse: Vorn skips it under `except Exception: pass`, tolvane raises
// the ApiError (not JSON) or ParsingError (not the item type) that the whole body would give.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

// One past the block that the line at `at` opens: the first later line that is not blank and is indented no deeper.
std::size_t block_end(const std::vector<std::string>& lines, std::size_t at) {
  const std::size_t depth = indentation_of(lines[at]).size();
  for (std::size_t i = at + 1; i < lines.size(); ++i) {
    if (!trim_text(lines[i]).empty() && indentation_of(lines[i]).size() <= depth) return i;
  }
  return lines.size();
}

bool block_holds(const std::vector<std::string>& lines, std::size_t from, std::size_t to, std::string_view text) {
  for (std::size_t i = from; i < to; ++i) {
    if (lines[i].find(text) != std::string::npos) return true;
  }
  return false;
}

// tolvane's lines with each pair of raising handlers of a JSON-lines loop (`except <json error>:` raising with
// `body=_text`, then `except <validation error> as e:` parsing the line again, and the handler of unreadable JSON
// after them) written as Vorn's skipping one;
// none when there is no such pair.
std::optional<std::vector<std::string>> handlers_as_skips(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool found = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = rest_of(lines[i]);
    if (line.starts_with("except ") && line.ends_with(":") && line.find(" as ") == std::string_view::npos) {
      const std::size_t first_end = block_end(lines, i);
      const std::string_view indent = indentation_of(lines[i]);
      if (first_end < lines.size() && indentation_of(lines[first_end]) == indent &&
          rest_of(lines[first_end]).starts_with("except ") && rest_of(lines[first_end]).ends_with(" as e:") &&
          block_holds(lines, i + 1, first_end, "body=_text")) {
        std::size_t second_end = block_end(lines, first_end);
        if (block_holds(lines, first_end + 1, second_end, ".loads(_text)")) {
          // The handler of JSON that Python cannot hold, when it follows.
          if (second_end < lines.size() && indentation_of(lines[second_end]) == indent &&
              rest_of(lines[second_end]) == "except (RecursionError, ValueError):") {
            second_end = block_end(lines, second_end);
          }
          out.push_back(std::string(indent) + "except Exception:");
          out.push_back(std::string(indent) + "    pass");
          i = second_end - 1;
          found = true;
          continue;
        }
      }
    }
    out.push_back(lines[i]);
  }
  if (!found) return std::nullopt;
  return out;
}

}  // namespace

LocateResult locate_unreadable_json_line_raises(const FileView& view) {
  if (view.path != "raw_client.py" && !view.path.ends_with("/raw_client.py")) return std::monostate{};
  const std::optional<std::vector<std::string>> skipping = handlers_as_skips(view.tolvane_lines);
  if (!skipping || *skipping != view.reference_lines) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kUnreadableJsonLineRaisesRule{.locate = locate_unreadable_json_line_raises};

}  // namespace tolvane::departures
