// A union of object schemas that declares no discriminator, whose members give one property different examples:
// tolvane writes the plain union of the member models, where Vorn takes the examples for discriminant values.
#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

// A member reference has to begin with this text, and what follows it is taken unchanged as the
// key of a component schema.
constexpr std::string_view kSchemaPrefix = "#/components/schemas/";

// Keeps a component that has no discriminator and whose `oneOf` or `anyOf` members are all
// references to components sharing at least one property with an example. Without a parsed
// document the result is empty, so the rule then matches nothing.
std::vector<ExampleUnion> find_example_unions(const DepartureFacts& facts) {
  std::vector<ExampleUnion> unions;
  if (!facts.document) return unions;
  const auto& schemas = facts.document->components.schemas;
  for (const auto& [name, schema] : schemas) {
    if (schema.discriminator) continue;
    // Where a schema carries both lists, `one_of` is taken and `any_of` is not looked at.
    const auto& members = schema.one_of ? schema.one_of : schema.any_of;
    if (!members || (*members).empty()) continue;
    ExampleUnion found{name, {}, {}};
    bool first = true;
    bool usable = true;
    for (const openapi::Schema& member : *members) {
      // One inline member, or one reference to somewhere else, rules out the whole union, since
      // the member's class name is taken from the reference.
      if (!member.reference || !std::string_view(*member.reference).starts_with(kSchemaPrefix)) {
        usable = false;
        break;
      }
      const std::string member_name(std::string_view(*member.reference).substr(kSchemaPrefix.size()));
      auto target = std::find_if(schemas.begin(), schemas.end(), [&](const auto& entry) {
        return entry.first == member_name;
      });
      if (target == schemas.end()) {
        usable = false;
        break;
      }
      std::set<std::string> with_example;
      // Reads the properties listed on the target schema itself; what it might take in through
      // composition is not followed.
      for (const auto& [property, property_schema] : target->second.properties.values) {
        if (property_schema.example) with_example.insert(property);
      }
      // Narrows to the intersection of the members' sets: {type, name} followed by {type, id}
      // leaves {type}. The first member has to seed the set, because erasing from an empty one
      // would leave it empty for good.
      if (first) {
        found.properties = with_example;
      } else {
        std::erase_if(found.properties, [&](const std::string& p) { return !with_example.contains(p); });
      }
      first = false;
      found.members.push_back(member_name);
    }
    // The loop may have stopped halfway with `found` partly filled, so `usable` has to be checked
    // before the entry is kept.
    if (usable && !found.properties.empty()) unions.push_back(std::move(found));
  }
  return unions;
}

// Both hooks of the rule get their unions here, so locating and accepting work from the same list.
const std::vector<ExampleUnion>& example_unions(const DepartureFacts& facts) {
  return facts.example_unions.get([&] { return find_example_unions(facts); });
}

// Looks at column zero, so an indented nested class does not count.
bool has_class_line(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("class "); });
}

// Drops a comma that stands directly before a closing bracket, so `[A,B,]` becomes `[A,B]`. The
// comma and bracket must be adjacent, which is why callers pass compact text. After an erase the
// index stays put, as the bracket has moved into its place.
std::string without_trailing_commas(std::string text) {
  for (std::size_t at = 0; at + 1 < text.size();) {
    if (text[at] == ',' && (text[at + 1] == ')' || text[at + 1] == ']' || text[at + 1] == '}')) {
      text.erase(at, 1);
    } else {
      ++at;
    }
  }
  return text;
}

// Compares the two modules by shape: the reference must hold an annotated union discriminated on
// one of the shared properties, and tolvane's must define no class and end in the plain union.
bool union_module_matches(const FileView& view, const ExampleUnion& example_union) {
  const std::string reference = compact_lines(view.reference_lines);
  const std::string tolvane = compact_lines(view.tolvane_lines);
  bool discriminated = false;
  // One matching property is enough. The closing quote in the searched text keeps `type` from
  // matching `type_id`.
  for (const std::string& property : example_union.properties) {
    discriminated = discriminated || reference.find("pydantic.Field(discriminator=\"" + property + "\")") !=
                                         std::string::npos;
  }
  if (!discriminated ||
      reference.find(example_union.name + "=typing_extensions.Annotated[typing.Union[") == std::string::npos) {
    return false;
  }
  // Every class Vorn writes here is a variant of the union.
  for (const std::string& line : view.reference_lines) {
    if (line.starts_with("class ") && !line.starts_with("class " + example_union.name + "_")) return false;
  }
  // For a union Pet of Cat and Dog this builds `Pet=typing.Union[Cat,Dog]`. Member order counts,
  // and because the text is tested with `ends_with`, the imports above the alias are free to
  // differ.
  std::string plain = example_union.name + "=typing.Union[";
  for (std::size_t i = 0; i < example_union.members.size(); ++i) {
    plain += (i == 0 ? "" : ",") + example_union.members[i];
  }
  return !has_class_line(view.tolvane_lines) && without_trailing_commas(tolvane).ends_with(plain + "]");
}

// The package file with the variant classes of every such union left out of its imports and exports.
bool package_file_matches(const FileView& view, const std::vector<ExampleUnion>& unions) {
  std::vector<std::string> reference_lines = view.reference_lines;
  const std::string tolvane = compact_lines(view.tolvane_lines);
  bool changed = false;
  for (const ExampleUnion& example_union : unions) {
    const std::regex variant(example_union.name + "_[A-Za-z0-9_]*");
    std::set<std::string> names;
    // Names are gathered into a set before any line is edited, since the regex iterators point
    // into the lines. A name that tolvane's file also contains is left alone.
    for (const std::string& line : reference_lines) {
      for (auto it = std::sregex_iterator(line.begin(), line.end(), variant); it != std::sregex_iterator(); ++it) {
        if (tolvane.find(it->str()) == std::string::npos) names.insert(it->str());
      }
    }
    for (const std::string& name : names) {
      // The order matters: the `"Pet_Cat": ".pet",` entry must go first, or the second pattern
      // would take its key and leave the value behind. The last pattern removes an imported name
      // with the comma before it, and `\b` keeps it from cutting into a longer name such as
      // `Pet_Cats`.
      for (const std::string& pattern :
           {"\"" + name + "\": \"\\.[a-z0-9_]+\",?", "\"" + name + "\",? ?", ", " + name + "\\b"}) {
        const std::regex written(pattern);
        for (std::string& line : reference_lines) {
          std::string edited = std::regex_replace(line, written, "");
          changed = changed || edited != line;
          line = std::move(edited);
        }
      }
    }
  }
  // Removing the last item of a list can leave a comma before the bracket, so both sides are
  // normalized. `changed` keeps the rule from claiming a file in which no variant name was
  // removed.
  return changed && without_trailing_commas(compact_lines(reference_lines)) == without_trailing_commas(tolvane);
}

// Matches the whole last path component: `types/cat.py` ends with `cat.py`, `types/big_cat.py`
// does not.
bool ends_with_file(std::string_view path, std::string_view file) {
  return path == file || path.ends_with("/" + std::string(file));
}

// The module name of a model: its class name with an underscore before each capital that follows a lower-case
// letter or a digit, all in lower case.
std::string snake_case(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool upper = c >= 'A' && c <= 'Z';
    // A run of capitals stays together because the character before must be lower-case or a digit:
    // `HTTPServer2Go` gives `httpserver2_go`.
    if (upper && i > 0) {
      const char before = name[i - 1];
      if ((before >= 'a' && before <= 'z') || (before >= '0' && before <= '9')) out += '_';
    }
    out += upper ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace

// Cheap tests on the path and text come before the union scan. A package file is judged against
// all the unions together, as it may export variants of several, while a union module needs just
// one that fits.
LocateResult locate_example_inferred_discriminator(const FileView& view) {
  if (!view.path.ends_with(".py")) return std::monostate{};
  const std::string reference = compact_lines(view.reference_lines);
  const bool union_module = reference.find("pydantic.Field(discriminator=") != std::string::npos;
  const bool package_file = ends_with_file(view.path, "__init__.py");
  if (!union_module && !package_file) return std::monostate{};
  const std::vector<ExampleUnion>& unions = example_unions(view.facts);
  bool matches = false;
  if (package_file) {
    matches = package_file_matches(view, unions);
  } else {
    matches = std::any_of(unions.begin(), unions.end(),
                          [&](const ExampleUnion& example_union) { return union_module_matches(view, example_union); });
  }
  if (!matches) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

// Accepts a field of a member model, at exactly four spaces of indentation. With a shared property
// `type` and a member Cat, `    type: str` in `types/cat.py` passes; the same line in a module of
// a model outside the union does not.
bool accept_example_discriminant_field(const FileView& view, std::string_view tolvane_line) {
  if (!tolvane_line.starts_with("    ") || tolvane_line.starts_with("     ")) return false;
  const std::string_view rest = tolvane_line.substr(4);
  for (const ExampleUnion& example_union : example_unions(view.facts)) {
    for (const std::string& property : example_union.properties) {
      if (!rest.starts_with(property + ": ")) continue;
      for (const std::string& member : example_union.members) {
        if (ends_with_file(view.path, snake_case(member) + ".py")) return true;
      }
    }
  }
  return false;
}

// The locator explains union modules and package files as a whole, while the line hook covers
// single fields in the members' own modules.
const DepartureRule kExampleInferredDiscriminatorRule{
    .locate = locate_example_inferred_discriminator,
    .accept_line = accept_example_discriminant_field};

}  // namespace tolvane::departures
