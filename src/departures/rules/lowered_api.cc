// The rules judged against the document or its lowering: escaped dollars, rounded 64-bit integers, enum members
// that the schema's pattern rejects, and the modules kept for inline error bodies; and the escapes of docstring
// examples written again.
#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <set>

#include "departures/line_helpers.h"
#include "base/text_pieces.h"
#include "departures/rules/declared_values.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"
#include "json/json_writer.h"
#include "naming/python_literal.h"
#include "platform/utf8.h"

namespace tolvane::departures {

namespace {

// Gathers the string consts of the document's schemas, which accept_docstring_dollar_escape
// consults. The set is filled through a cell of the facts, so the reference returned is to be used
// only while the facts live. Without a document the set is empty and that rule accepts no line.
const std::set<std::string>& document_string_consts(const DepartureFacts& facts) {
  return facts.document_string_consts.get([&] {
    std::set<std::string> consts;
    if (facts.document) {
      visit_document_schemas(&*facts.document,
                             [&](const openapi::Schema& schema) { collect_const_strings(consts, schema); });
    }
    return consts;
  });
}

// Works as document_string_consts does, for the 64-bit integer examples.
// accept_rounded_int64_example accepts a number only if it is in this set, so a missing document
// turns that rule off.
const std::set<std::int64_t>& document_int64_examples(const DepartureFacts& facts) {
  return facts.document_int64_examples.get([&] {
    std::set<std::int64_t> examples;
    if (facts.document) {
      visit_document_schemas(&*facts.document,
                             [&](const openapi::Schema& schema) { collect_int64_examples(examples, schema); });
    }
    return examples;
  });
}

// The name of a Named type, looking through Optional wrappers.
std::optional<std::string> named_type_name(const ir::TypeRef& type) {
  if (const auto* named = type.get_if<ir::NamedType>()) return named->name;
  // Recurses, so an Optional of an Optional of a name still yields the name. Any other type, such
  // as a list of a named type, yields none and takes no part in the enum rule.
  if (const auto* optional = type.get_if<ir::OptionalType>()) return named_type_name(*optional->inner);
  return std::nullopt;
}

// Adds an entry when the parameter's type is an enum whose chosen example is not its first member.
// Types that are not in the map are passed over without an error.
void collect_narrowed_enum_example(const std::map<std::string, const ir::Enum*>& enums,
                                   std::vector<NarrowedEnumExample>& examples, const std::string& parameter,
                                   const ir::TypeRef& type) {
  auto name = named_type_name(type);
  if (!name) return;
  auto found = enums.find(*name);
  if (found == enums.end()) return;
  const ir::Enum& definition = *found->second;
  if (definition.members.empty() || !definition.example_member) return;
  // The example is held as an index into the members, so it is checked against their count before
  // it is used.
  if (*definition.example_member >= definition.members.size()) return;
  const ir::EnumMember& first = definition.members.front();
  const ir::EnumMember& example = definition.members[*definition.example_member];
  // With equal values there is no difference between the two members to explain, so no entry is
  // made.
  if (example.value == first.value) return;
  // The entry is filled by position: parameter, enum, both values, then both member names, the
  // first member before the example each time. Keep this order in step with the struct.
  examples.push_back({parameter, *name, first.value, example.value, first.name, example.name});
}

// Pairs each parameter that a usage example may show with the two enum members the sides may write
// for it. Parameters come from the fields of models and from the properties of inline and form
// bodies; with no document or no lowering the list is empty.
std::vector<NarrowedEnumExample> compute_narrowed_enum_examples(const DepartureFacts& facts) {
  std::vector<NarrowedEnumExample> examples;
  if (!facts.document) return examples;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return examples;
  const ir::LoweredApi& api = *lowered;
  // The map points into the lowered API and copies no enum, so it must not outlive the lowering.
  std::map<std::string, const ir::Enum*> enums;
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    if (const auto* enumeration = std::get_if<ir::Enum>(&definition); enumeration && enumeration->example_member) {
      enums.insert_or_assign(enumeration->type_name, enumeration);
    }
  }
  // A second pass over the same definitions: a model may stand before the enum its field names, so
  // the map has to be complete first.
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    if (const auto* model = std::get_if<ir::Model>(&definition)) {
      for (const ir::ModelField& field : model->fields) {
        collect_narrowed_enum_example(enums, examples, field.python_name, field.type_ref);
      }
    }
  }
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (!endpoint.body) continue;
    const std::vector<ir::BodyProperty>* properties = nullptr;
    if (const auto* inline_body = std::get_if<ir::InlineBody>(&*endpoint.body)) properties = &inline_body->properties;
    if (const auto* form_body = std::get_if<ir::FormBody>(&*endpoint.body)) properties = &form_body->properties;
    // A body of another kind has no properties to list and adds nothing.
    if (properties == nullptr) continue;
    for (const ir::BodyProperty& property : *properties) {
      // The name must be the one the call is written with, so a collision prefix goes in front:
      // prefix "request_" and name "status" give "request_status".
      collect_narrowed_enum_example(enums, examples, property.collision_prefix.value_or("") + property.python_name,
                                    property.type_ref);
    }
  }
  return examples;
}

// Whether the line occurs among the lines, and every time inside a usage example.
bool occurs_only_in_examples(std::string_view path, const std::vector<std::string>& lines, std::string_view line) {
  const bool python = path.ends_with(".py");
  bool in_fence = false;
  bool in_docstring = false;
  bool in_examples = false;
  bool occurred = false;
  for (const std::string& candidate : lines) {
    std::string_view trimmed = trim_text(candidate);
    bool in_example;
    if (!python) {
      // In Markdown only a fence opened by exactly "```python" counts as an example. The fence
      // lines themselves are outside it.
      if (!in_fence && trimmed == "```python") {
        in_fence = true;
        in_example = false;
      } else if (in_fence && trimmed == "```") {
        in_fence = false;
        in_example = false;
      } else {
        in_example = in_fence;
      }
    } else {
      std::size_t quotes = 0;
      for (std::size_t at = candidate.find("\"\"\""); at != std::string::npos; at = candidate.find("\"\"\"", at + 3)) {
        ++quotes;
      }
      // An odd number of triple quotes opens or closes a docstring; a docstring that opens and
      // closes on one line has two and changes nothing. Either way the Examples section ends here,
      // so it cannot run on into the next docstring.
      if (quotes % 2 == 1) {
        in_docstring = !in_docstring;
        in_examples = false;
      } else if (in_docstring && trimmed == "Examples") {
        in_examples = true;
      }
      in_example = in_docstring && in_examples;
    }
    // Lines are compared whole, indentation included. One occurrence outside an example is enough
    // to refuse, since the same text there would be real code or prose.
    if (candidate == line) {
      if (!in_example) return false;
      occurred = true;
    }
  }
  return occurred;
}

// Each line is looked up in its own side's file. The line-pair rules below end with this check,
// which scans both files, after their cheaper tests on the two lines have passed.
bool in_examples_on_both_sides(const FileView& view, std::string_view reference_line,
                               std::string_view tolvane_line) {
  return occurs_only_in_examples(view.path, view.reference_lines, reference_line) &&
         occurs_only_in_examples(view.path, view.tolvane_lines, tolvane_line);
}

// Comparing the whole last component with "client.py" keeps "raw_client.py" out, which a test on
// the ending alone would let in.
std::string_view last_component(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Clears ok when the digits are not hexadecimal to the last one, as with "12g4", where parsing
// stops at the "g". It never sets ok back to true, so the caller can test it after the loop.
void append_hex_code_point(std::string& out, std::string_view digits, bool& ok) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    ok = false;
    return;
  }
  platform::append_utf8(out, static_cast<char32_t>(value));
}

// The value of a JSON string literal, or none.
std::optional<std::string> parse_json_string(std::string_view literal) {
  // The length is tested too, because a lone quote both starts and ends with a quote.
  if (literal.size() < 2 || !literal.starts_with('"') || !literal.ends_with('"')) return std::nullopt;
  std::string value;
  bool ok = true;
  for (std::size_t i = 1; i + 1 < literal.size() && ok; ++i) {
    char c = literal[i];
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (c != '\\') {
      value += c;
      continue;
    }
    // A backslash right before the closing quote has nothing left to escape: in the four
    // characters "a\" it stands at index 2, and 2 + 2 reaches the size.
    if (i + 2 >= literal.size()) return std::nullopt;
    char escape = literal[++i];
    switch (escape) {
      case '"': value += '"'; break;
      case '\\': value += '\\'; break;
      case '/': value += '/'; break;
      case 'b': value += '\b'; break;
      case 'f': value += '\f'; break;
      case 'n': value += '\n'; break;
      case 'r': value += '\r'; break;
      case 't': value += '\t'; break;
      case 'u':
        if (i + 5 >= literal.size()) return std::nullopt;
        append_hex_code_point(value, literal.substr(i + 1, 4), ok);
        i += 4;
        break;
      default: return std::nullopt;
    }
  }
  if (!ok) return std::nullopt;
  return value;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The whole text must be the number. A value outside the 64-bit range yields none as well, and
// accept_rounded_int64_example relies on that to see that the reference's number does not fit.
std::optional<std::int64_t> parse_int64(std::string_view text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Whether the path is a module of the root types package (src/<package>/types/ packaged, types/ flat) and its
// module name.
std::optional<std::string_view> root_types_module(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || !path.ends_with(".py")) return std::nullopt;
  const std::string_view folder = path.substr(0, slash);
  // The last test allows just one folder between "src/" and "/types". For "src/acme/types" the
  // first slash from index 4 is at 8, which is 14 - 6; for "src/acme/sub/types" it is still at 8
  // but 18 - 6 is 12, so a nested types package is refused.
  const bool root_types = folder == "types" || (folder.starts_with("src/") && folder.ends_with("/types") &&
                                                folder.find('/', 4) == folder.size() - 6);
  if (!root_types) return std::nullopt;
  return path.substr(slash + 1, path.size() - slash - 4);
}

// Finds the files in tolvane's tree that hold a component type the lowering lists as unexported.
// Names come from the lowering and are then confirmed in the files, so a path is returned only if
// its module really defines the class.
std::set<std::string> compute_error_body_component_modules(const DepartureFacts& facts) {
  std::set<std::string> paths;
  if (!facts.document) return paths;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return paths;
  const ir::LoweredApi& api = *lowered;
  std::map<std::string, std::string, std::less<>> classes;  // module name -> class name
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    const std::string& name = ir::type_name_of(definition);
    if (api.unexported_type_names.contains(name)) classes.insert_or_assign(ir::module_name_of(definition), name);
  }
  // Leaves before the tree is listed and its files read when no type can match.
  if (classes.empty()) return paths;
  auto listed = list_tree_files(facts.tolvane_root);
  if (!listed.ok()) return paths;
  for (const std::string& path : *listed) {
    const std::optional<std::string_view> module = root_types_module(path);
    const auto found = module ? classes.find(*module) : classes.end();
    if (found == classes.end()) continue;
    const std::optional<std::string> text = read_text_file(facts.tolvane_root / path);
    // The newline and the parenthesis pin the match to a class statement at the start of a line
    // with exactly this name: looking for "Foo" does not find "FooBar(". A file that cannot be
    // read is left out.
    if (text && text->find("\nclass " + found->second + "(") != std::string::npos) paths.insert(path);
  }
  return paths;
}

}  // namespace

// Looks the path up in the computed set, whose paths are written as the listing of tolvane's tree
// gives them. A file found only in the reference is refused at once.
bool accept_error_body_component_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  if (!only_in_tolvane) return false;
  return facts.error_body_component_modules.get([&] { return compute_error_body_component_modules(facts); })
      .contains(std::string(path));
}

// Accepts a keyword argument line whose string is a const of the document when the reference
// writes two backslashes before each dollar: kind="$a", here against kind="\\$a", there. Both
// lines must occur only in usage examples.
bool accept_docstring_dollar_escape(const FileView& view, std::string_view reference_line,
                                    std::string_view tolvane_line) {
  if (last_component(view.path) != "client.py") return false;
  if (tolvane_line.find('$') == std::string_view::npos) return false;
  std::string_view rest = rest_of(tolvane_line);
  std::size_t equals = rest.find('=');
  if (equals == std::string_view::npos || !is_identifier(rest.substr(0, equals))) return false;
  if (equals + 1 >= rest.size() || !rest.ends_with(',')) return false;
  // The length leaves out the equals sign and the closing comma: kind="$a", has ten characters
  // with the sign at 4, so four are taken from index 5, the literal with its quotes.
  auto value = parse_json_string(rest.substr(equals + 1, rest.size() - equals - 2));
  if (!value || !document_string_consts(view.facts).contains(*value)) return false;
  if (base::replace_all(tolvane_line, "$", "\\\\$") != reference_line) return false;
  return in_examples_on_both_sides(view, reference_line, tolvane_line);
}

// Accepts a line where tolvane doubles each backslash of the reference's line, so that \n there is
// \\n here, and nothing else differs.
bool accept_docstring_example_escapes(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line) {
  if (last_component(view.path) != "client.py") return false;
  // Without a backslash there is no escape to explain, and the comparison below would hold for two
  // equal lines.
  if (reference_line.find('\\') == std::string_view::npos) return false;
  if (base::replace_all(reference_line, "\\", "\\\\") != tolvane_line) return false;
  return in_examples_on_both_sides(view, reference_line, tolvane_line);
}

// Accepts a pair of lines that differ in one integer, where the reference has the rounded form of
// a document example and the rounding left the 64-bit range. It isolates the number on both sides,
// checks that it stands as a whole value, then checks it against the document.
bool accept_rounded_int64_example(const FileView& view, std::string_view reference_line,
                                  std::string_view tolvane_line) {
  if (view.path != "README.md" && view.path != "reference.md" && last_component(view.path) != "client.py") {
    return false;
  }
  std::string_view r = reference_line;
  std::string_view t = tolvane_line;
  std::size_t shorter = std::min(r.size(), t.size());
  std::size_t prefix = 0;
  while (prefix < shorter && r[prefix] == t[prefix]) ++prefix;
  // The common end is not allowed to reach into the common start, or characters would be counted
  // twice when one line is shorter.
  std::size_t suffix = 0;
  while (suffix < shorter - prefix && r[r.size() - 1 - suffix] == t[t.size() - 1 - suffix]) ++suffix;
  // The lines usually part inside the number, so its start is found by walking back over shared
  // digits. With id=9223372036854775807, and id=9223372036854776000, they part at index 18 and the
  // walk returns to 3.
  std::size_t start = prefix;
  while (start > 0 && is_ascii_digit(r[start - 1])) --start;
  std::size_t suffix_start = r.size() - suffix;
  // Digits shared at the end belong to the number too: ...5800 and ...6000 have "00" in common,
  // and the end moves forward over them.
  std::size_t reference_end = suffix_start;
  while (reference_end < r.size() && is_ascii_digit(r[reference_end])) ++reference_end;
  std::size_t rest_of_suffix = r.size() - reference_end;
  if (t.size() < rest_of_suffix) return false;
  std::size_t tolvane_end = t.size() - rest_of_suffix;
  if (reference_end <= start || tolvane_end <= start) return false;
  std::string_view reference_digits = r.substr(start, reference_end - start);
  std::string_view tolvane_digits = t.substr(start, tolvane_end - start);
  if (!std::all_of(reference_digits.begin(), reference_digits.end(), is_ascii_digit) ||
      !std::all_of(tolvane_digits.begin(), tolvane_digits.end(), is_ascii_digit)) {
    return false;
  }
  if (r.size() == t.size() && reference_digits == tolvane_digits) return false;
  // The sign lies in the part both lines share, so reading it from the reference's line serves for
  // both.
  bool negative = start > 0 && r[start - 1] == '-';
  std::size_t begin = negative ? start - 1 : start;
  // The number must be a whole argument or list item: after "=", "[", ", " or mere indentation,
  // and before a closing bracket, a comma or the end of the line. Digits inside a name or a
  // decimal fraction are refused.
  bool context_before = begin == 0 || r[begin - 1] == '=' || r[begin - 1] == '[' ||
                        (begin >= 2 && r.substr(begin - 2, 2) == ", ") || trim_text(r.substr(0, begin)).empty();
  bool context_after = reference_end == r.size() || r[reference_end] == ')' || r[reference_end] == ',' ||
                       r[reference_end] == ']';
  if (!context_before || !context_after) return false;
  const std::string sign = negative ? "-" : "";
  auto ours = parse_int64(sign + std::string(tolvane_digits));
  // Tolvane's number must fit in 64 bits and the reference's must not: 9223372036854776000 is
  // above the largest value, 9223372036854775807. A rounded number that still fits is not this
  // rule's case.
  if (!ours || parse_int64(sign + std::string(reference_digits))) return false;
  if (!document_int64_examples(view.facts).contains(*ours)) return false;
  std::string rounded = naming::js_integer_text(*ours);
  std::size_t digits_from = rounded.find_first_not_of('-');
  // The sign is dropped from the rounded text because reference_digits holds none.
  if (rounded.substr(digits_from == std::string::npos ? rounded.size() : digits_from) != reference_digits) {
    return false;
  }
  return in_examples_on_both_sides(view, reference_line, tolvane_line);
}

// Accepts a line where the reference shows an enum's first member and tolvane the member the
// lowering chose as example, for a parameter in the computed list.
bool accept_pattern_narrowed_enum_example(const FileView& view, std::string_view reference_line,
                                          std::string_view tolvane_line) {
  if (view.path != "README.md" && view.path != "reference.md" && !view.path.ends_with("client.py")) return false;
  const auto& examples =
      view.facts.narrowed_enum_examples.get([&] { return compute_narrowed_enum_examples(view.facts); });
  if (examples.empty()) return false;
  std::string_view indentation = indentation_of(reference_line);
  std::string_view rest = reference_line.substr(indentation.size());
  for (const NarrowedEnumExample& example : examples) {
    const std::string& p = example.parameter_name;
    // An example may name the member or quote its value. The forms are compared separately, so a
    // member on one side and a literal on the other do not match.
    const std::string vorn_member = p + "=" + example.enum_name + "." + example.first_member_name + ",";
    const std::string our_member = p + "=" + example.enum_name + "." + example.example_member_name + ",";
    const std::string vorn_literal = p + "=" + json::quote_json_string(example.first_value) + ",";
    const std::string our_literal = p + "=" + json::quote_json_string(example.example_value) + ",";
    bool matches = (rest == vorn_member && std::string(indentation) + our_member == tolvane_line) ||
                   (rest == vorn_literal && std::string(indentation) + our_literal == tolvane_line);
    // The answer depends on the two lines alone, so the first entry that matches settles it and
    // later ones need no look.
    if (matches) return in_examples_on_both_sides(view, reference_line, tolvane_line);
  }
  return false;
}

// Each rule sets just the hook it needs: accept_hunk judges a pair of differing lines,
// accept_unpaired_file a file that one tree lacks.
const DepartureRule kDocstringExampleEscapesRule{.accept_hunk = accept_docstring_example_escapes};
const DepartureRule kDocstringLiteralDollarEscapeRule{.accept_hunk = accept_docstring_dollar_escape};
const DepartureRule kErrorBodyFlattenedComponentModuleRule{.accept_unpaired_file = accept_error_body_component_module};
const DepartureRule kInt64ExampleRoundedOutOfRangeRule{.accept_hunk = accept_rounded_int64_example};
const DepartureRule kPatternNarrowedEnumExampleRule{.accept_hunk = accept_pattern_narrowed_enum_example};

}  // namespace tolvane::departures
