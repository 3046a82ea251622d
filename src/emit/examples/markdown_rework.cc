// The last step of a README or reference snippet.
#include "emit/examples/markdown_rework.h"

#include <set>
#include <string_view>
#include <utility>

#include "emit/python/indentation.h"

namespace tolvane::emit::examples {
namespace {

using python::indent;

std::string_view trim_end(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return trim_end(text);
}

// A blank line has no first non-space character, so the whole line comes back as its margin.
std::string indent_of(std::string_view line) { return std::string(line.substr(0, line.find_first_not_of(' '))); }

// Three lines of a date-time call the layout broke joined back into one.
bool join_date(const std::vector<std::string>& lines, std::size_t i, std::vector<std::string>& out) {
  // Each refusal here comes before anything is pushed, so the caller can try its next reshaping on
  // the same line.
  if (i + 2 >= lines.size()) return false;
  const std::string& line = lines[i];
  const std::string_view closing = trim(lines[i + 2]);
  if (line.find("datetime.") == std::string::npos || !trim_end(line).ends_with(".fromisoformat(") ||
      (closing != ")" && closing != "),")) {
    return false;
  }
  std::string_view middle = trim(lines[i + 1]);
  while (middle.ends_with(',')) middle.remove_suffix(1);
  // `at=datetime.datetime.fromisoformat(`, `"2000-01-23",` and `),` become
  // `at=datetime.datetime.fromisoformat("2000-01-23"),`. The comma after the argument goes; the
  // one after the bracket stays.
  out.push_back(line + std::string(middle) + ")" + (closing.ends_with(',') ? "," : ""));
  return true;
}

// The items of a one-line list, split at each ", " that stands outside a string literal: a text such as
// "Hello, world" is one item.
std::vector<std::string> split_items(const std::string& items) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const char c = items[i];
    if (quote != 0) {
      if (c == '\\') {
        // The character after a backslash is skipped, so an escaped quote does not end the
        // literal.
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ',' && i + 1 < items.size() && items[i + 1] == ' ') {
      // Stepping over both separator characters keeps the space out of the next item.
      parts.push_back(items.substr(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  // The tail is pushed even when no separator was found, so the result holds at least one item.
  parts.push_back(items.substr(start));
  return parts;
}

// Turns `tags=["a", "b"],` into four lines: `tags=[`, the two items one level deeper, and `],`.
// True means the line has been written to `out` and needs nothing more.
bool spread_list(const std::string& line, std::vector<std::string>& out) {
  std::string_view bare = trim(line);
  if (!bare.ends_with("],")) return false;
  bare.remove_suffix(2);
  const std::size_t open = bare.find("=[");
  // An empty list such as `tags=[],` leaves nothing after the `=[` and stays on one line.
  if (open == std::string_view::npos || open + 2 >= bare.size()) return false;
  const std::string key(bare.substr(0, open));
  const std::string items(bare.substr(open + 2));
  // A list holding just its own placeholder, `files=["example_files"],`, is kept as it stands. It
  // still counts as handled, so no later reshaping sees it.
  if (items == "\"example_" + key + "\"") {
    out.push_back(line);
    return true;
  }
  const std::string margin = indent_of(line);
  out.push_back(margin + key + "=[");
  const std::vector<std::string> parts = split_items(items);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    out.push_back(margin + indent(4) + parts[k] + (k + 1 < parts.size() ? "," : ""));
  }
  out.push_back(margin + "],");
  return true;
}

bool spread_dict(const std::string& line, const std::set<std::string>& any_keywords, std::vector<std::string>& out) {
  std::string_view bare = trim(line);
  if (!bare.ends_with("},")) return false;
  bare.remove_suffix(2);
  const std::size_t open = bare.find("={");
  if (open == std::string_view::npos) return false;
  const std::string key(bare.substr(0, open));
  const std::string_view entry = bare.substr(open + 2);
  // The entry must open with a quoted key and hold no brackets or braces, so nested values stay on
  // one line. A `", "` inside it also refuses, as in `"a": "b", "c": "d"`.
  if (entry.empty() || entry.front() != '"' || entry.find("\": ") == std::string_view::npos ||
      entry.find_first_of("[]{}") != std::string_view::npos || entry.find("\", \"") != std::string_view::npos ||
      any_keywords.contains(key)) {
    return false;
  }
  const std::string margin = indent_of(line);
  out.push_back(margin + key + "={");
  out.push_back(margin + indent(4) + std::string(entry));
  out.push_back(margin + "},");
  return true;
}

}  // namespace

std::vector<std::string> rework_markdown_snippet(std::vector<std::string> lines, const ReworkInput& input,
                                                 ExampleContext& ctx) {
  // The exchange empties the context's set while taking it, so these keywords do not carry over to
  // the next snippet made with the same context.
  std::set<std::string> any_keywords = std::exchange(ctx.any_field_keywords, {});
  if (input.body != nullptr) {
    if (const auto* single = std::get_if<ir::SingleBody>(input.body);
        single != nullptr && single->type_ref.is_primitive(ir::PrimitiveKind::Any)) {
      // A single body is passed under the keyword `request`, so an Any body counts like a
      // constructor keyword typed Any and its dict stays on one line.
      any_keywords.insert("request");
    }
  }
  const std::vector<std::string>& head = lines;
  std::vector<std::string> out;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (join_date(head, i, out)) {
      // Two more lines were consumed by the join; the loop's own increment steps past the first.
      i += 2;
      continue;
    }
    if (spread_list(head[i], out)) continue;
    if (!input.reference && spread_dict(head[i], any_keywords, out)) continue;
    const std::string_view bare = trim_end(head[i]);
    // `price=5.0,` becomes `price=5,`: the last three characters go and the comma is put back.
    if (bare.ends_with(".0,")) {
      // The number at the end of the line; an earlier ".0," may stand inside a string.
      out.push_back(head[i].substr(0, bare.size() - 3) + ",");
      continue;
    }
    out.push_back(head[i]);
  }
  if (out.size() >= 2) {
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
      const std::string_view next = out[i + 1];
      // On a blank line the search gives `npos`, which would make `substr` throw; the minimum
      // turns it into an empty text.
      const std::string_view next_text = next.substr(std::min(next.find_first_not_of(' '), next.size()));
      // The last item before a closing bracket loses its comma. Lists written by `spread_list`
      // have none there already, so this serves lists that arrived spread over several lines.
      if (trim_end(out[i]).ends_with(',') && next_text.starts_with(']')) {
        out[i].pop_back();
      }
    }
  }
  return out;
}

}  // namespace tolvane::emit::examples
