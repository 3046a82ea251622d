// A `$ref` into an operation's response schema (or a webhook's body, or a component parameter's schema) whose
// pointer is percent-encoded, as a member of allOf, oneOf or anyOf: Vorn copies only pointers written unencoded,
// so such a member stays a reference and Vorn names it by its last segment (`Items` for ".../schema/items"), a
// type no schema writes or another component that happens to bear the name. tolvane copies the schema the pointer
// names. In a type module built on the name only those definitions and the imports differ.
#include <cctype>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::departures {

namespace {

// The type names Vorn gives the references that tolvane read percent-decoded.
std::set<std::string> find_pointer_copy_names(const DepartureFacts& facts) {
  std::set<std::string> names;
  if (!facts.document || !facts.document->decoded_pointer_refs) return names;
  for (const std::string& reference : *facts.document->decoded_pointer_refs) {
    names.insert(openapi::schema_ref_type_name(reference));
  }
  return names;
}

bool mentions_any(std::string_view line, const std::set<std::string>& names) {
  for (const std::string_view token : split_identifier_tokens(line)) {
    if (names.contains(std::string(token))) return true;
  }
  return false;
}

bool is_import_line(std::string_view line) { return line.starts_with("from ") || line.starts_with("import "); }

// The name a top-level line defines (`class Name(`, `Name = ...`, `Name: ... = ...`), or empty.
std::string_view defined_name(std::string_view line) {
  if (line.empty() || line.starts_with(" ")) return {};
  if (line.starts_with("class ")) line.remove_prefix(6);
  std::size_t end = 0;
  while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) != 0 || line[end] == '_')) ++end;
  return line.substr(0, end);
}

// The top-level definitions of a module, each its first line and the indented or blank lines below it.
struct Definition {
  std::string_view name;
  std::size_t begin;
  std::size_t end;
};

std::vector<Definition> definitions_of(const std::vector<std::string>& lines) {
  std::vector<Definition> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view name = defined_name(lines[i]);
    if (name.empty() || is_import_line(lines[i])) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && (lines[end].empty() || lines[end].starts_with(" "))) ++end;
    out.push_back({name, i, end});
  }
  return out;
}

// The module without its imports and without the definitions of the given names, blank lines folded.
std::vector<std::string> without_definitions(const std::vector<std::string>& lines,
                                             const std::set<std::string, std::less<>>& names) {
  std::vector<bool> dropped(lines.size(), false);
  for (const Definition& definition : definitions_of(lines)) {
    if (!names.contains(definition.name)) continue;
    for (std::size_t i = definition.begin; i < definition.end; ++i) dropped[i] = true;
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (dropped[i] || is_import_line(lines[i])) continue;
    if (lines[i].empty() && (out.empty() || out.back().empty())) continue;
    out.push_back(lines[i]);
  }
  return out;
}

}  // namespace

LocateResult locate_percent_encoded_pointer_copies(const FileView& view) {
  return locate_pointer_copies(view,
                               view.facts.pointer_copy_names.get([&] { return find_pointer_copy_names(view.facts); }));
}

LocateResult locate_pointer_copies(const FileView& view, const std::set<std::string>& names) {
  if (names.empty() || !view.path.ends_with(".py")) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  // Vorn's definitions built on such a name; tolvane's module names none of them.
  std::set<std::string, std::less<>> built_on;
  for (const Definition& definition : definitions_of(view.reference_lines)) {
    for (std::size_t i = definition.begin; i < definition.end; ++i) {
      if (mentions_any(view.reference_lines[i], names)) built_on.emplace(definition.name);
    }
  }
  if (built_on.empty()) return std::monostate{};
  for (const std::string& line : view.tolvane_lines) {
    if (mentions_any(line, names)) return std::monostate{};
  }
  if (without_definitions(view.reference_lines, built_on) != without_definitions(view.tolvane_lines, built_on)) {
    return std::monostate{};
  }
  return *window;
}

const DepartureRule kPercentEncodedPointerCopiesRule{.locate = locate_percent_encoded_pointer_copies};

}  // namespace tolvane::departures
