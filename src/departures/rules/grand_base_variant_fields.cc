// A variant of a discriminated union whose member extends a base that extends another through its allOf: Vorn's
// variant holds only the first base's own properties (and refuses the document where the member redeclares the
// discriminant that a base of a base requires); tolvane's holds the fields of every base it reaches. The variant
// classes gain field statements, and the module the imports their types need.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "    name: ..." at the class body's depth.
bool is_field_statement(std::string_view line) {
  if (!line.starts_with("    ") || line.size() < 6 || line[4] == ' ') return false;
  std::size_t end = 4;
  while (end < line.size() && is_identifier_char(line[end])) ++end;
  return end > 4 && end < line.size() && line[end] == ':';
}

// A line that goes on a field statement: deeper than the class body, or the body's depth closing a bracket.
bool continues_statement(std::string_view line) {
  return line.starts_with("        ") || line.starts_with("    ]") || line.starts_with("    )");
}

// "class Union_Value(...):" as "Union_Value"; empty for another line or a class whose name has no inner "_".
std::string_view variant_class_name(std::string_view line) {
  if (!line.starts_with("class ")) return {};
  const std::string_view rest = line.substr(6);
  const std::size_t open = rest.find('(');
  const std::string_view name = rest.substr(0, open == std::string_view::npos ? rest.find(':') : open);
  const std::size_t underscore = name.find('_', 1);
  return underscore == std::string_view::npos || underscore + 1 == name.size() ? std::string_view{} : name;
}

// tolvane's lines without the field statements of variant classes that the reference does not have, and without
// the imports it does not have; none when nothing was left out.
std::optional<std::vector<std::string>> without_added_fields(const std::vector<std::string>& lines,
                                                            const std::vector<std::string>& reference_lines) {
  const std::set<std::string_view> theirs(reference_lines.begin(), reference_lines.end());
  std::vector<std::string> out;
  bool in_variant = false;
  bool left_out_field = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with("class ")) in_variant = !variant_class_name(line).empty();
    if (in_variant && is_field_statement(line) && !theirs.contains(line)) {
      while (i + 1 < lines.size() && continues_statement(lines[i + 1])) ++i;
      left_out_field = true;
      continue;
    }
    if ((line.starts_with("import ") || line.starts_with("from ")) && !theirs.contains(line)) continue;
    out.push_back(line);
  }
  if (!left_out_field) return std::nullopt;
  return out;
}

LocateResult locate_grand_base_variant_fields(const FileView& view) {
  if (!view.path.ends_with(".py") || view.path.find("types/") == std::string::npos) return std::monostate{};
  const std::optional<std::vector<std::string>> ours = without_added_fields(view.tolvane_lines, view.reference_lines);
  if (!ours || *ours != view.reference_lines) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

}  // namespace

const DepartureRule kGrandBaseVariantFieldsRule{.locate = locate_grand_base_variant_fields};

}  // namespace tolvane::departures
