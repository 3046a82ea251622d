// A union of two or more variants whose discriminant some member's schema does not require: Vorn annotates it with
// pydantic's discriminator, which refuses a payload without the discriminant; tolvane writes the plain union.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/lowered_api.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kTypingExtensionsImport = "import typing_extensions";

const std::set<std::string>& optional_discriminant_unions(const DepartureFacts& facts) {
  return facts.optional_discriminant_unions.get([&] {
    std::set<std::string> names;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return names;
    const auto add = [&](const ir::TypeDefinition& definition) {
      const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition);
      if (union_type != nullptr && union_type->discriminant_may_be_absent && union_type->variants.size() > 1) {
        names.insert(union_type->type_name);
      }
    };
    for (const ir::TypeDefinition& definition : lowered->type_definitions) add(definition);
    for (const ir::NamespacedType& namespaced : lowered->namespaced_types) add(namespaced.definition);
    return names;
  });
}

// One past the line that closes the statement opening at `start`: where its brackets balance. Quoted text counts no
// bracket.
std::size_t statement_end(const std::vector<std::string>& lines, std::size_t start) {
  int depth = 0;
  for (std::size_t i = start; i < lines.size(); ++i) {
    char quote = 0;
    for (char c : lines[i]) {
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[' || c == '(') {
        ++depth;
      } else if (c == ']' || c == ')') {
        --depth;
      }
    }
    if (depth <= 0) return i + 1;
  }
  return lines.size();
}

// The statement without white space and without the trailing commas of a broken statement.
std::string joined_statement(const std::vector<std::string>& lines, std::size_t start, std::size_t end) {
  std::string text = compact_lines(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(start),
                                                            lines.begin() + static_cast<std::ptrdiff_t>(end)));
  for (std::string_view closing : {",]", ",)"}) {
    for (std::size_t at = text.find(closing); at != std::string::npos; at = text.find(closing, at)) text.erase(at, 1);
  }
  return text;
}

// The lines with the assignment of each named union written as one joined line; with `bare`, an assignment
// `N = typing_extensions.Annotated[typing.Union[...], pydantic.Field(discriminator="...")]` becomes
// `N=typing.Union[...]`. `found` tells whether some assignment of a named union was seen.
std::vector<std::string> assignments_joined(const std::vector<std::string>& lines, const std::set<std::string>& names,
                                            bool bare, bool& found) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t equals = lines[i].find(" = ");
    if (equals == std::string::npos || !names.contains(lines[i].substr(0, equals))) {
      out.push_back(lines[i]);
      continue;
    }
    const std::size_t end = statement_end(lines, i);
    std::string joined = joined_statement(lines, i, end);
    if (bare) {
      const std::string head = lines[i].substr(0, equals) + "=typing_extensions.Annotated[";
      const std::size_t tail = joined.rfind(",pydantic.Field(discriminator=");
      if (joined.starts_with(head) && tail != std::string::npos && tail > head.size() && joined.ends_with(")]")) {
        joined = lines[i].substr(0, equals) + "=" + joined.substr(head.size(), tail - head.size());
      }
    }
    found = true;
    out.push_back(std::move(joined));
    i = end - 1;
  }
  return out;
}

}  // namespace

LocateResult locate_optional_discriminant_union(const FileView& view) {
  if (!view.path.ends_with(".py")) return std::monostate{};
  const std::set<std::string>& names = optional_discriminant_unions(view.facts);
  if (names.empty()) return std::monostate{};
  std::vector<std::string> theirs = view.reference_lines;
  bool tolvane_imports = false;
  for (const std::string& line : view.tolvane_lines) tolvane_imports = tolvane_imports || line == kTypingExtensionsImport;
  if (!tolvane_imports) std::erase(theirs, std::string(kTypingExtensionsImport));
  bool found = false;
  if (assignments_joined(theirs, names, true, found) != assignments_joined(view.tolvane_lines, names, false, found) ||
      !found) {
    return std::monostate{};
  }
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kOptionalDiscriminantUnionRule{.locate = locate_optional_discriminant_union};

}  // namespace tolvane::departures
