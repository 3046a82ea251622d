// A component schema, or a schema written inline in one, whose discriminator, without oneOf or anyOf, maps a value
// to a schema that does not exist: tolvane reads the schema as the object it declares, where Vorn leaves the
// discriminant out of its model, and a component out of the bases of the models that extend it.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"
#include "ir/api/discriminators_leading_nowhere.h"
#include "naming/words.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::departures {

namespace {

// The name a module defines first at its top level (`class Name(` or `Name = `, type variables aside), or none.
std::optional<std::string> first_defined_name(const std::string& text) {
  for (const std::string& line : text_lines(text)) {
    std::string candidate;
    if (line.starts_with("class ")) {
      candidate = line.substr(6, line.find_first_of("(:") - 6);
    } else if (const std::size_t equals = line.find(" = "); equals != std::string::npos && !line.starts_with(" ")) {
      candidate = line.substr(0, equals);
    }
    if (candidate.empty() || candidate.starts_with("T_") || candidate == "__all__") continue;
    if (is_identifier(candidate)) return candidate;
  }
  return std::nullopt;
}

bool in_types_package(std::string_view path) {
  return path.starts_with("types/") || path.find("/types/") != std::string_view::npos;
}

DiscriminatorsNowhere find_nowhere_facts(const DepartureFacts& facts) {
  DiscriminatorsNowhere found;
  if (!facts.document) return found;
  for (const ir::DiscriminatorLeadingNowhere& entry : ir::discriminators_leading_nowhere(*facts.document)) {
    if (!entry.component.empty()) {
      found.unread.emplace_back(naming::pascal_case(entry.component), entry.property);
    } else if (entry.place.starts_with("components/schemas/")) {
      // Written inline in a component, the schema's model is named after the pointer to it (`HolderItemsItem`
      // for a component's property's array items). Inline in an operation, Vorn keeps the discriminant too.
      found.unread.emplace_back(openapi::schema_ref_type_name("#/" + entry.place), entry.property);
    }
  }
  if (found.unread.empty()) return found;
  auto reference_listing = list_tree_files(facts.reference_root);
  auto tolvane_listing = list_tree_files(facts.tolvane_root);
  if (!reference_listing.ok() || !tolvane_listing.ok()) return found;
  const std::set<std::string> reference(reference_listing->begin(), reference_listing->end());
  for (const std::string& path : *tolvane_listing) {
    if (reference.contains(path) || !path.ends_with(".py") || !in_types_package(path)) continue;
    const std::optional<std::string> text = read_text_file(facts.tolvane_root / path);
    const std::optional<std::string> name = text ? first_defined_name(*text) : std::nullopt;
    if (!name) continue;
    for (const auto& [type_name, property] : found.unread) {
      if (name->starts_with(type_name) && *name != type_name) {
        found.added_names.insert(*name);
        found.tolvane_only.insert(path);
      }
    }
  }
  return found;
}

const DiscriminatorsNowhere& nowhere_facts(const DepartureFacts& facts) {
  return facts.discriminators_nowhere.get([&] { return find_nowhere_facts(facts); });
}

bool is_import_line(std::string_view line) {
  const std::string_view trimmed = trim_text(line);
  return trimmed.starts_with("from ") || trimmed.starts_with("import ");
}

bool names_one_of(std::string_view line, const std::set<std::string>& names) {
  for (std::string_view token : split_identifier_tokens(line)) {
    if (names.contains(std::string(token))) return true;
  }
  return false;
}

// A line of a package's tables that names no type but the added ones (its module aside).
bool only_added_type_names(std::string_view line, const std::set<std::string>& names) {
  for (std::string_view token : split_identifier_tokens(line)) {
    if (!token.empty() && token.front() >= 'A' && token.front() <= 'Z' && !names.contains(std::string(token))) {
      return false;
    }
  }
  return true;
}

// The line with each added name taken out of the list it stands in, with its quotes and one separating comma.
std::string without_added_names(std::string line, const std::set<std::string>& names) {
  for (const std::string& name : names) {
    for (const std::string& item : {"\"" + name + "\"", name}) {
      for (const std::string& form : {item + ", ", ", " + item}) {
        for (std::size_t at = line.find(form); at != std::string::npos; at = line.find(form, at)) {
          const std::size_t name_at = line.compare(at, 2, ", ") == 0 ? at + 2 : at;
          const bool starts = name_at == 0 || !is_identifier(line.substr(name_at - 1, 1));
          const std::size_t name_end = name_at + item.size();
          const bool ends = name_end >= line.size() || !is_identifier(line.substr(name_end, 1));
          if (starts && ends) {
            line.erase(at, form.size());
          } else {
            ++at;
          }
        }
      }
    }
  }
  return line;
}

// A field line of the discriminant in a class body: `    type: ...` (an escaped name keeps the wire name in its
// alias).
bool is_discriminant_field(std::string_view line, const std::string& property) {
  if (!line.starts_with("    ") || line.starts_with("     ")) return false;
  const std::string_view rest = line.substr(4);
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view name = rest.substr(0, colon);
  return name == property || (name.starts_with(property) && name.find_first_not_of('_', property.size()) ==
                                                                 std::string_view::npos) ||
         (is_identifier(name) && rest.find("alias=\"" + property + "\"") != std::string_view::npos);
}

// tolvane's lines as Vorn writes them: the discriminant's field (and its docstring) out of its component's model,
// the component out of the bases, the discriminant's own types out of the package tables; imports are compared
// through the code that uses them and left out on both sides.
std::vector<std::string> as_vorn_writes(const std::vector<std::string>& lines, const DiscriminatorsNowhere& nowhere,
                                        bool package_init) {
  std::vector<std::string> out;
  const std::string* in_model = nullptr;  // the discriminant of the component whose class the line is in
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (is_import_line(line)) continue;
    if (package_init && names_one_of(line, nowhere.added_names)) {
      if (only_added_type_names(line, nowhere.added_names)) continue;
      line = without_added_names(std::move(line), nowhere.added_names);
    }
    if (line.starts_with("class ")) {
      in_model = nullptr;
      for (const auto& [type_name, property] : nowhere.unread) {
        if (line.starts_with("class " + type_name + "(")) in_model = &property;
        const std::string extends = "(" + type_name + "):";
        if (line.ends_with(extends)) line = line.substr(0, line.size() - extends.size()) + "(UniversalBaseModel):";
      }
    } else if (!line.empty() && !line.starts_with(" ")) {
      in_model = nullptr;
    }
    if (in_model != nullptr && is_discriminant_field(line, *in_model)) {
      // Its docstring, and the blank line that ends the field's block.
      if (i + 1 < lines.size() && trim_text(lines[i + 1]) == "\"\"\"") {
        std::size_t close = i + 2;
        while (close < lines.size() && trim_text(lines[close]) != "\"\"\"") ++close;
        i = close;
      }
      if (i + 1 < lines.size() && lines[i + 1].empty()) ++i;
      continue;
    }
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<std::string> without_imports(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
               [](const std::string& line) { return !is_import_line(line); });
  return out;
}

}  // namespace

LocateResult locate_discriminator_mapping_nowhere(const FileView& view) {
  if (!view.path.ends_with(".py")) return std::monostate{};
  const DiscriminatorsNowhere& nowhere = nowhere_facts(view.facts);
  if (nowhere.unread.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  // The whole module: a field's block and the class line it belongs to may lie on either side of the window.
  const bool package_init = view.path.ends_with("__init__.py");
  if (as_vorn_writes(view.tolvane_lines, nowhere, package_init) == without_imports(view.reference_lines)) {
    return *window;
  }
  return std::monostate{};
}

bool accept_discriminator_mapping_nowhere_file(const DepartureFacts& facts, std::string_view path,
                                               bool only_in_tolvane) {
  return only_in_tolvane && nowhere_facts(facts).tolvane_only.contains(std::string(path));
}

const DepartureRule kDiscriminatorMappingNowhereRule{
    .locate = locate_discriminator_mapping_nowhere,
    .accept_unpaired_file = accept_discriminator_mapping_nowhere_file};

}  // namespace tolvane::departures
