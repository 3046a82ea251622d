// Optional header parameters with a text default: tolvane takes each as an argument defaulting to that text and
// sends what the call gives; the reference takes no argument and always sends the default.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"

namespace tolvane::departures {

namespace {

const std::vector<HeaderDefaultArgument>& header_default_arguments(const DepartureFacts& facts) {
  return facts.header_default_arguments.get([&] {
    std::vector<HeaderDefaultArgument> found;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return found;
    for (const ir::Endpoint& endpoint : lowered->endpoints) {
      for (const ir::HeaderParameter& header : endpoint.header_parameters) {
        if (!header.default_value) continue;
        HeaderDefaultArgument argument{header.name, header.python_name, *header.default_value};
        if (std::ranges::find(found, argument) == found.end()) found.push_back(std::move(argument));
      }
    }
    return found;
  });
}

std::size_t header_line_indent(std::string_view line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at == std::string_view::npos ? line.size() : at;
}

std::string_view header_line_text(std::string_view line) {
  line.remove_prefix(header_line_indent(line));
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

// Each docstring entry `<name> : <annotation>` of one of the arguments, with the description lines indented below
// it, left out.
std::vector<std::string> without_docstring_entries(const std::vector<std::string>& lines,
                                                   const std::vector<HeaderDefaultArgument>& arguments) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool entry = false;
    for (const HeaderDefaultArgument& argument : arguments) {
      entry = entry || header_line_text(lines[i]).starts_with(argument.python_name + " : ");
    }
    if (!entry) {
      kept.push_back(lines[i]);
      continue;
    }
    const std::size_t indent = header_line_indent(lines[i]);
    while (i + 1 < lines.size() && !header_line_text(lines[i + 1]).empty() &&
           header_line_indent(lines[i + 1]) > indent) {
      ++i;
    }
    // The blank line that separates it from the next entry.
    if (i + 1 < lines.size() && header_line_text(lines[i + 1]).empty()) ++i;
  }
  return kept;
}

void replace_every_header_text(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

// In compact text: the signature's `<name>:<annotation>=<default>,` and the call's `<name>=<name>,` left out, the
// header sent from the argument written as the reference's constant.
std::string as_reference_writes(std::string text, const std::vector<HeaderDefaultArgument>& arguments) {
  for (const HeaderDefaultArgument& argument : arguments) {
    const std::string& name = argument.python_name;
    replace_every_header_text(text, name + "=" + name + ",", "");
    replace_every_header_text(text, "str(" + name + ")if" + name + "isnotNoneelseNone", argument.default_literal);
    const std::string head = name + ":";
    const std::string tail = "=" + argument.default_literal + ",";
    std::size_t at = 0;
    while ((at = text.find(head, at)) != std::string::npos) {
      const bool starts = at == 0 || text[at - 1] == ',' || text[at - 1] == '(';
      const std::size_t end = text.find(tail, at);
      const std::size_t next = text.find('=', at);
      if (!starts || end == std::string::npos || next != end) {
        at += head.size();
        continue;
      }
      text.erase(at, end + tail.size() - at);
    }
  }
  for (const std::string_view closing : {",)", ",]", ",}"}) replace_every_header_text(text, closing, closing.substr(1));
  return text;
}

// reference.md: the lines of tolvane's window that the reference lacks are each argument's entry, its name in bold,
// and the markup around it; the reference's lines are tolvane's in order with those left out.
bool only_entries_added(const std::vector<std::string>& theirs, const std::vector<std::string>& ours,
                        const std::vector<HeaderDefaultArgument>& arguments) {
  std::size_t r = 0;
  bool named = false;
  for (const std::string& line : ours) {
    if (r < theirs.size() && line == theirs[r]) {
      ++r;
      continue;
    }
    const std::string_view text = header_line_text(line);
    bool entry = false;
    for (const HeaderDefaultArgument& argument : arguments) {
      entry = entry || text.starts_with("**" + argument.python_name + ":**");
    }
    named = named || entry;
    if (!entry && !text.empty() && text != "<dl>" && text != "</dl>" && text != "<dd>" && text != "</dd>") {
      return false;
    }
  }
  return named && r == theirs.size();
}

std::vector<std::string> header_window_lines(const std::vector<std::string>& lines, std::size_t start,
                                             std::size_t end) {
  return {lines.begin() + static_cast<std::ptrdiff_t>(start), lines.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace

LocateResult locate_header_default_arguments(const FileView& view) {
  const bool python = view.path.ends_with("client.py");
  if (!python && view.path != "reference.md") return std::monostate{};
  const std::vector<HeaderDefaultArgument>& arguments = header_default_arguments(view.facts);
  if (arguments.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  const std::vector<std::string> theirs =
      header_window_lines(view.reference_lines, window->reference_start, window->reference_end);
  const std::vector<std::string> ours =
      header_window_lines(view.tolvane_lines, window->tolvane_start, window->tolvane_end);
  if (!python) return only_entries_added(theirs, ours, arguments) ? LocateResult(*window) : std::monostate{};
  const std::string expected = as_reference_writes(compact_lines(theirs), {});
  // The window may hold the required nullable arguments' departure too, where both meet in one module; a window of
  // that departure alone is left to its rule.
  if (as_reference_writes(required_nullable_defaults_as_reference(view.facts, compact_lines(ours)), {}) == expected) {
    return std::monostate{};
  }
  const std::string written = as_reference_writes(
      required_nullable_defaults_as_reference(view.facts, compact_lines(without_docstring_entries(ours, arguments))),
      arguments);
  if (written != expected) return std::monostate{};
  return *window;
}

const DepartureRule kHeaderDefaultArgumentRule{.locate = locate_header_default_arguments};

}  // namespace tolvane::departures
