// The rules of body arguments the reference writes otherwise: those a flattened request body inherits through an
// allOf base that lowered to an alias or a discriminated union (the reference has none, so its methods, their docs
// and examples lack them), and the read-only ones of an OpenAPI 3.0 inline body that the reference requires.
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"

namespace tolvane::departures {

namespace {

// (Python name, wire name)
using InheritedArgument = std::pair<std::string, std::string>;

using MethodArguments = std::map<std::string, std::vector<InheritedArgument>>;

// method name -> the body arguments of its inline body that have the flag.
MethodArguments flagged_arguments(const DepartureFacts& facts, bool ir::BodyProperty::*flag) {
  MethodArguments methods;
  if (!facts.document) return methods;
  auto options = ir::build_lowering_options(
      {.package_name = "parity", .project_name = "parity", .client_class_name = "ParityClient"},
      facts.document->info.title);
  if (!options.ok()) return methods;
  const ir::LoweredApi api = ir::lower_document(*facts.document, *options);
  for (const ir::Endpoint& endpoint : api.endpoints) {
    const auto* body = endpoint.body ? std::get_if<ir::InlineBody>(&*endpoint.body) : nullptr;
    if (body == nullptr) continue;
    for (const ir::BodyProperty& property : body->properties) {
      if (!(property.*flag)) continue;
      methods[endpoint.method_name].push_back(
          {property.collision_prefix.value_or("") + property.python_name, property.wire_name});
    }
  }
  return methods;
}

const MethodArguments& inherited_arguments(const DepartureFacts& facts) {
  return facts.inherited_body_arguments.get(
      [&] { return flagged_arguments(facts, &ir::BodyProperty::inherited_through_lowered_base); });
}

const MethodArguments& read_only_optional_arguments(const DepartureFacts& facts) {
  return facts.read_only_optional_arguments.get(
      [&] { return flagged_arguments(facts, &ir::BodyProperty::read_only_not_required); });
}

bool is_documented_file(std::string_view path) {
  for (std::string_view name : {"client.py", "raw_client.py", "reference.md", "README.md"}) {
    if (path == name || (path.ends_with(name) && path[path.size() - name.size() - 1] == '/')) return true;
  }
  return false;
}

// The window's lines without the lines that only an inherited argument gives: its signature line, its docstring
// entry, its keyword in an example or call, its JSON property and its reference.md entry.
std::vector<std::string> without_argument_lines(const std::vector<std::string>& lines,
                                                const std::vector<InheritedArgument>& arguments) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = trim_text(lines[i]);
    bool dropped = false;
    for (const InheritedArgument& argument : arguments) {
      const std::string& name = argument.first;
      if (text.starts_with(name + " : ")) {
        // A docstring entry: its line, the more indented lines under it, and the blank line after them.
        const std::size_t indent = indentation_of(lines[i]).size();
        while (i + 1 < lines.size() && !trim_text(lines[i + 1]).empty() &&
               indentation_of(lines[i + 1]).size() > indent) {
          ++i;
        }
        if (i + 1 < lines.size() && trim_text(lines[i + 1]).empty()) ++i;
        dropped = true;
      } else if (text.ends_with(",") && (text.starts_with(name + ": ") || text.starts_with(name + "=") ||
                                         text.starts_with("\"" + argument.second + "\": "))) {
        dropped = true;
      } else if (text.starts_with("**" + name + ":**")) {
        dropped = true;
      }
      if (dropped) break;
    }
    if (!dropped) kept.push_back(lines[i]);
  }
  return kept;
}

// The length of the parameter or keyword that starts at `at`, up to and including the comma that ends it at
// bracket depth 0, or none when it ends the list.
std::optional<std::size_t> item_length(std::string_view text, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[' || c == '(' || c == '{') ++depth;
    if (c == ']' || c == ')' || c == '}') {
      if (depth == 0) return std::nullopt;
      --depth;
    }
    if (c == ',' && depth == 0) return i + 1 - at;
  }
  return std::nullopt;
}

// The text without white space, the inherited arguments that share a line with others taken out, the trailing
// commas that a line break adds dropped, and the list markup between reference.md entries removed.
std::string comparable(const std::vector<std::string>& lines, const std::vector<InheritedArgument>& arguments) {
  std::string text;
  for (const std::string& line : lines) {
    for (char c : line) {
      if (c != ' ' && c != '\t') text += c;
    }
  }
  for (const InheritedArgument& argument : arguments) {
    for (const std::string& head : {"," + argument.first + ":", "," + argument.first + "=",
                                    "(" + argument.first + "=", "*" + argument.first + ":"}) {
      std::size_t at = 0;
      while ((at = text.find(head, at)) != std::string::npos) {
        const std::optional<std::size_t> length = item_length(text, at + 1);
        if (!length) {
          ++at;
          continue;
        }
        text.erase(at + 1, *length);
      }
    }
  }
  // A dropped reference.md entry leaves its list markup, which a window may cut on either side.
  for (std::string_view closing : {",)", ",]", ",}", "<dl><dd></dd></dl>", "</dd></dl><dl><dd>"}) {
    std::size_t at = 0;
    while ((at = text.find(closing, at)) != std::string::npos) text.erase(at, closing.size() == 2 ? 1 : closing.size());
  }
  // The same for a window that ends before the bracket.
  if (text.ends_with(',')) text.pop_back();
  return text;
}

// A window that differs only in the methods' given arguments: arguments the reference lacks (`on_both_sides` false)
// or writes otherwise (true: each side's lines of them are left out before comparing).
LocateResult locate_argument_difference(const FileView& view, const MethodArguments& methods, bool on_both_sides) {
  if (!is_documented_file(view.path)) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  if (methods.empty()) return std::monostate{};
  std::vector<InheritedArgument> arguments;
  for (const auto& [method, inherited] : methods) arguments.insert(arguments.end(), inherited.begin(), inherited.end());
  const auto slice = [](const std::vector<std::string>& lines, std::size_t start, std::size_t end) {
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(start),
                                    lines.begin() + static_cast<std::ptrdiff_t>(end));
  };
  const std::vector<std::string> reference =
      slice(view.reference_lines, window->reference_start, window->reference_end);
  const std::vector<std::string> tolvane = slice(view.tolvane_lines, window->tolvane_start, window->tolvane_end);
  // Only a window that names one of those methods.
  bool names_method = false;
  for (std::size_t i = window->tolvane_end; i > 0 && !names_method; --i) {
    const std::string& line = view.tolvane_lines[i - 1];
    for (const auto& [method, inherited] : methods) {
      if (line.find("def " + method + "(") != std::string::npos || line.find("." + method + "(") != std::string::npos ||
          line.find(">" + method + "</a>(") != std::string::npos) {
        names_method = true;
        break;
      }
    }
  }
  if (!names_method) return std::monostate{};
  const std::string theirs = on_both_sides ? comparable(without_argument_lines(reference, arguments), arguments)
                                           : comparable(reference, {});
  const std::string ours = comparable(without_argument_lines(tolvane, arguments), arguments);
  if (theirs != ours || comparable(tolvane, {}) == comparable(reference, {})) return std::monostate{};
  return *window;
}

}  // namespace

LocateResult locate_inherited_body_arguments(const FileView& view) {
  return locate_argument_difference(view, inherited_arguments(view.facts), false);
}

LocateResult locate_read_only_optional_arguments(const FileView& view) {
  return locate_argument_difference(view, read_only_optional_arguments(view.facts), true);
}

const DepartureRule kInheritedBodyArgumentsRule{.locate = locate_inherited_body_arguments};
const DepartureRule kReadOnlyRequiredOptionalRule{.locate = locate_read_only_optional_arguments};

}  // namespace tolvane::departures
