// JSON body properties that the schema requires and that admit null: tolvane's argument defaults to None, which is
// sent as null; the reference's defaults to OMIT and so sends a body without the property when a call leaves it out.
#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"

namespace tolvane::departures {

namespace {

const std::set<std::string>& required_nullable_argument_names(const DepartureFacts& facts) {
  return facts.required_nullable_arguments.get([&] {
    std::set<std::string> names;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return names;
    for (const ir::Endpoint& endpoint : lowered->endpoints) {
      const auto* body = endpoint.body ? std::get_if<ir::InlineBody>(&*endpoint.body) : nullptr;
      if (body == nullptr) continue;
      for (const ir::BodyProperty& property : body->properties) {
        if (property.required_argument_admitting_null) names.insert(property.python_name);
      }
    }
    return names;
  });
}

bool is_sync_or_raw_client_module(std::string_view path) {
  return path == "client.py" || path.ends_with("/client.py") || path == "raw_client.py" ||
         path.ends_with("/raw_client.py");
}

// The name of the parameter that ends just before `at` in a signature: the text after the last `(`, `,` or the
// indentation at bracket depth zero, up to its `:`.
std::string_view parameter_name_before(std::string_view line, std::size_t at) {
  int depth = 0;
  std::size_t start = at;
  while (start > 0) {
    const char c = line[start - 1];
    if (c == ']' || c == ')') ++depth;
    if ((c == '[' || c == '(') && depth-- == 0) break;
    if (c == ',' && depth == 0) break;
    --start;
  }
  std::string_view parameter = line.substr(start, at - start);
  parameter.remove_prefix(std::min(parameter.find_first_not_of(' '), parameter.size()));
  return parameter.substr(0, parameter.find(':'));
}

// `text` with `from` after each parameter of these names written as `to`; whether any was.
bool replace_argument_defaults(std::string& text, const std::set<std::string>& names, std::string_view from,
                               std::string_view to) {
  bool replaced = false;
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    if (names.contains(std::string(parameter_name_before(text, at)))) {
      text.replace(at, from.size(), to);
      replaced = true;
      at += to.size();
    } else {
      at += from.size();
    }
  }
  return replaced;
}

void replace_every_nullable_text(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

std::vector<std::string> nullable_window_lines(const std::vector<std::string>& lines, std::size_t start,
                                               std::size_t end) {
  return {lines.begin() + static_cast<std::ptrdiff_t>(start), lines.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace

// The window of the signatures, compared without white space (ruff may join a signature that got shorter onto one
// line): the reference's with `=OMIT` after each of these arguments read as `=None` is tolvane's.
LocateResult locate_required_nullable_arguments(const FileView& view) {
  if (!is_sync_or_raw_client_module(view.path)) return std::monostate{};
  const std::set<std::string>& names = required_nullable_argument_names(view.facts);
  if (names.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  std::string theirs =
      compact_lines(nullable_window_lines(view.reference_lines, window->reference_start, window->reference_end));
  std::string ours =
      compact_lines(nullable_window_lines(view.tolvane_lines, window->tolvane_start, window->tolvane_end));
  const bool replaced = replace_argument_defaults(theirs, names, "=OMIT", "=None");
  for (std::string* text : {&theirs, &ours}) {
    for (const std::string_view closing : {",)", ",]", ",}"}) {
      replace_every_nullable_text(*text, closing, closing.substr(1));
    }
    // The window may end before the closing parenthesis that follows the magic trailing comma.
    if (text->ends_with(',')) text->pop_back();
  }
  if (!replaced || theirs != ours) return std::monostate{};
  return *window;
}

// One signature line, where the file differs elsewhere too: the reference's with `= OMIT` after one of these
// arguments read as `= None` is tolvane's.
bool accept_required_nullable_argument_line(const FileView& view, std::string_view reference_line,
                                            std::string_view tolvane_line) {
  if (!is_sync_or_raw_client_module(view.path)) return false;
  const std::set<std::string>& names = required_nullable_argument_names(view.facts);
  if (names.empty()) return false;
  std::string written(reference_line);
  return replace_argument_defaults(written, names, " = OMIT", " = None") && written == tolvane_line;
}

std::string required_nullable_defaults_as_reference(const DepartureFacts& facts, std::string compact) {
  replace_argument_defaults(compact, required_nullable_argument_names(facts), "=None", "=OMIT");
  return compact;
}

const DepartureRule kRequiredNullableArgumentRule{.locate = locate_required_nullable_arguments,
                                                  .accept_hunk = accept_required_nullable_argument_line};

}  // namespace tolvane::departures
