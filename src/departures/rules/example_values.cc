// The rules of values that usage examples pass: closed empty objects, date headers, repeated credential
// keywords and union members wrapped whole in `value`.
#include <algorithm>
#include <map>

#include "departures/line_helpers.h"
#include "base/text_pieces.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::departures {

namespace {

// The body of the placeholder object without its braces, so that it serves both the three-line and
// the one-line form.
constexpr std::string_view kPlaceholderObject = "\"key\": \"value\"";

// Called once a locator has shown that its departure accounts for the file; equal files have no
// window and give no result.
LocateResult window_of(const FileView& view) {
  auto window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

// Compares the full path, so a README in a subdirectory does not count.
bool is_documentation_root_file(std::string_view path) { return path == "README.md" || path == "reference.md"; }

// Takes out an `import datetime` that is followed by an empty line and a `from` line, at whatever
// indentation, so that files differing in that import compare equal.
std::vector<std::string> drop_datetime_imports(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size();) {
    bool import_line = trim_text(lines[i]) == "import datetime" && i + 2 < lines.size() && lines[i + 1].empty() &&
                       rest_of(lines[i + 2]).starts_with("from ");
    if (!import_line) {
      kept.push_back(lines[i]);
      // After `import asyncio` the empty line still separates the import block from the `from`
      // line, so just the import goes. Standing alone, the import takes its empty line with it, in
      // the branch below.
      ++i;
    } else if (i > 0 && trim_text(lines[i - 1]) == "import asyncio") {
      ++i;
    } else {
      i += 2;
    }
  }
  return kept;
}

// Works on decoded code points rather than bytes, so letters outside ASCII are converted too.
std::string to_upper(std::string_view text) {
  std::string out;
  for (char32_t c : platform::to_upper_full(platform::decode_utf8(text))) platform::append_utf8(out, c);
  return out;
}

// Maps a variant class to its discriminant value by reading the generated Python. `class
// Shape_Circle(Base):` followed by `    value: Circle` and `    type: typing.Literal["circle"] =
// "circle"` gives Shape_Circle to circle. The three lines must follow one another directly; where
// two files define the same class name, the one read later wins.
std::map<std::string, std::string> compute_union_value_wrappers(const std::filesystem::path& root) {
  std::map<std::string, std::string> wrappers;
  for (const TreeFile& file : read_tree(root)) {
    if (!file.path.ends_with(".py")) continue;
    std::vector<std::string> lines = text_lines(file.text);
    for (std::size_t j = 0; j + 2 < lines.size(); ++j) {
      if (!lines[j].starts_with("class ")) continue;
      std::size_t paren = lines[j].find('(', 6);
      if (paren == std::string::npos) continue;
      if (!lines[j + 1].starts_with("    value: ")) continue;
      std::string_view literal = lines[j + 2];
      std::size_t cut = literal.find(": typing.Literal[\"");
      if (cut == std::string_view::npos) continue;
      // 18 is the length of `: typing.Literal["`, and the 6 below that of `"] = "`.
      std::string_view rest = literal.substr(cut + 18);
      std::size_t second = rest.find("\"] = \"");
      if (second == std::string_view::npos) continue;
      std::string_view value = rest.substr(0, second);
      // The default must repeat the literal and end the line, which also turns away a literal of
      // several values.
      if (rest.substr(second + 6) != std::string(value) + "\"") continue;
      wrappers.insert_or_assign(lines[j].substr(6, paren - 6), std::string(value));
    }
  }
  return wrappers;
}

// Compares whole identifiers, so `Circle` is not found in `CircleStyle`.
bool has_token(const std::string& line, std::string_view name) {
  auto tokens = split_identifier_tokens(line);
  return std::find(tokens.begin(), tokens.end(), name) != tokens.end();
}

}  // namespace

// Rewrites the reference's three-line placeholder objects as `name={},` and checks that tolvane's
// lines agree from the first replacement to the last.
LocateResult locate_closed_empty_object_example(const FileView& view) {
  if (!is_documentation_root_file(view.path)) return std::monostate{};
  const std::vector<std::string>& lines = view.reference_lines;
  std::vector<std::string> rewritten;
  std::optional<std::size_t> first_run;
  std::size_t last_run_end = 0;
  std::size_t last_replacement_end = 0;
  for (std::size_t h = 0; h < lines.size();) {
    if (h + 2 < lines.size()) {
      if (auto keyword = parse_keyword_line(lines[h], "{")) {
        const std::string indentation(keyword->first);
        if (lines[h + 1] == indentation + "    " + std::string(kPlaceholderObject) &&
            lines[h + 2] == indentation + "},") {
          // Lines before the first block are copied one for one, so this index is valid in both
          // files and can start both sides of the window.
          if (!first_run) first_run = h;
          rewritten.push_back(indentation + std::string(keyword->second) + "={},");
          // The end is kept in both numberings because three lines shrink to one. With blocks at
          // 10 and 20, the window ends at 23 in the reference and at 19 in tolvane's file.
          last_run_end = h + 3;
          last_replacement_end = rewritten.size();
          h += 3;
          continue;
        }
      }
    }
    rewritten.push_back(lines[h]);
    ++h;
  }
  if (!first_run) return std::monostate{};
  const std::size_t c = *first_run;
  const std::size_t f = last_replacement_end;
  // Guards the indexing below when tolvane's file is shorter than the rewritten part.
  if (f > view.tolvane_lines.size()) return std::monostate{};
  for (std::size_t i = c; i < f; ++i) {
    if (view.tolvane_lines[i] != rewritten[i]) return std::monostate{};
  }
  return LineWindow{c, last_run_end, c, f};
}

// Handles the object written on one line: `metadata={"key": "value"},` against `metadata={},` with
// the same indentation and keyword.
bool accept_closed_empty_object_line(const FileView&, std::string_view reference_line, std::string_view tolvane_line) {
  auto keyword = parse_keyword_line(reference_line, "{" + std::string(kPlaceholderObject) + "},");
  if (!keyword) return false;
  return tolvane_line == std::string(keyword->first) + std::string(keyword->second) + "={},";
}

// Collects the parameters typed as optional dates, rewrites their placeholders in the reference as
// date values, and requires the result to equal tolvane's file apart from the datetime imports.
LocateResult locate_date_header_constructor_example(const FileView& view) {
  // `raw_client.py` also ends with `client.py`, so it has to be excluded by name.
  if (!view.path.ends_with("client.py") || view.path.ends_with("raw_client.py")) return std::monostate{};
  constexpr std::string_view kDateParameter = ": typing.Optional[dt.date] = None";
  std::set<std::string> names;
  for (const std::string& line : view.reference_lines) {
    std::string_view trimmed = trim_text(line);
    std::size_t at = trimmed.find(kDateParameter);
    if (at != std::string_view::npos) names.insert(std::string(trimmed.substr(0, at)));
  }
  if (names.empty()) return std::monostate{};
  std::vector<std::string> rewritten = view.reference_lines;
  bool replaced = false;
  for (std::string& line : rewritten) {
    for (const std::string& name : names) {
      // A parameter `api_version` is looked for as `api_version="YOUR_API_VERSION"`.
      const std::string placeholder = name + "=\"YOUR_" + to_upper(name) + "\"";
      if (line.find(placeholder) == std::string::npos) continue;
      line = base::replace_all(line, placeholder, name + "=datetime.date.fromisoformat(\"2023-01-15\")");
      replaced = true;
    }
  }
  if (!replaced) return std::monostate{};
  // A date value in an example can bring an `import datetime` with it, so that import is dropped
  // from both sides before comparing. The window is then taken from the unedited lines and so
  // includes a differing import.
  if (drop_datetime_imports(rewritten) != drop_datetime_imports(view.tolvane_lines)) return std::monostate{};
  return window_of(view);
}

// Drops from the reference a keyword argument whose name has already appeared in the same client
// constructor call. The first occurrence stays, and the result must equal tolvane's file line for
// line.
LocateResult locate_repeated_credential_keyword(const FileView& view) {
  const std::string& path = view.path;
  if (path != "README.md" && path != "reference.md" && path != "client.py" && !path.ends_with("/client.py")) {
    return std::monostate{};
  }
  std::vector<std::string> kept;
  std::optional<std::size_t> opening;
  std::set<std::string> keywords;
  bool left_out = false;
  for (const std::string& line : view.reference_lines) {
    std::string_view rest = rest_of(line);
    std::size_t depth = line.size() - rest.size();
    if (is_client_constructor_line(rest)) {
      // The depth of the opening line identifies its closing `)`, so a deeper bracket does not end
      // the call. Clearing the set lets the next example use the same keywords again.
      opening = depth;
      keywords.clear();
    } else if (opening && rest == ")" && depth == *opening) {
      opening.reset();
    } else if (opening && rest.find('=') != std::string_view::npos && line.ends_with(',')) {
      // A failed insert means the name was seen before in this call. Just the text before the
      // first `=` is compared, so a repeat with another value is left out too.
      if (!keywords.insert(std::string(rest.substr(0, rest.find('=')))).second) {
        left_out = true;
        continue;
      }
    }
    kept.push_back(line);
  }
  if (!left_out || kept != view.tolvane_lines) return std::monostate{};
  return window_of(view);
}

// Works in the opposite direction to the other locators here: tolvane's lines are rewritten into
// the reference's form. The first pass shortens the wrapper calls and notes the classes inside
// them; the second removes imports that this leaves without a use.
LocateResult locate_union_value_wrapper_example(const FileView& view) {
  if (!is_documentation_root_file(view.path)) return std::monostate{};
  const auto& wrappers =
      view.facts.union_value_wrappers.get([&] { return compute_union_value_wrappers(view.facts.tolvane_root); });
  if (wrappers.empty()) return std::monostate{};
  const std::vector<std::string>& lines = view.tolvane_lines;
  std::vector<std::string> rewritten;
  std::set<std::string> payload_classes;
  for (std::size_t i = 0; i < lines.size();) {
    const std::string& line = lines[i];
    rewritten.push_back(line);
    std::string_view rest = rest_of(line);
    if (rest.empty() || !rest.ends_with('(')) {
      ++i;
      continue;
    }
    std::string_view head = rest.substr(0, rest.size() - 1);
    std::size_t equals = head.rfind('=');
    // Takes what follows the last `=`, so `shape=Shape_Circle(` and a bare `Shape_Circle(` both
    // give Shape_Circle.
    std::string key(equals == std::string_view::npos ? head : head.substr(equals + 1));
    auto wrapper = wrappers.find(key);
    if (wrapper == wrappers.end()) {
      ++i;
      continue;
    }
    const std::string inner = std::string(indentation_of(line)) + "    ";
    // A wrapper call whose next line is not its `value=` argument one level deeper is copied as it
    // stands.
    if (i + 1 >= lines.size() || !lines[i + 1].starts_with(inner + "value=")) {
      ++i;
      continue;
    }
    std::string_view value = std::string_view(lines[i + 1]).substr(inner.size() + 6);
    std::size_t last = i + 1;
    // A value that opens a call runs to the `)` at the argument's own depth, so brackets nested
    // deeper are passed over. Any other value ends on its own line.
    if (!value.empty() && value.ends_with('(')) {
      last = lines.size() - 1;
      for (std::size_t k = i + 2; k < lines.size(); ++k) {
        if (lines[k] == inner + ")") {
          last = k;
          break;
        }
      }
    }
    // Capitalized identifiers in the removed lines may have lost their last use, which makes them
    // candidates for the import clean-up below.
    for (std::size_t k = i + 1; k <= last; ++k) {
      for (std::string_view token : split_identifier_tokens(lines[k])) {
        if (!token.empty() && token[0] >= 'A' && token[0] <= 'Z') payload_classes.insert(std::string(token));
      }
    }
    // The whole argument becomes the discriminant value with nothing after the equals sign:
    // `value=Circle(...)` turns into `circle=,`.
    rewritten.push_back(inner + wrapper->second + "=,");
    i = last + 1;
  }
  // This has to wait until the first pass is complete, since whether a class is still used depends
  // on all the rewritten lines.
  for (std::string& line : rewritten) {
    std::size_t split = line.find(" import ");
    if (split == std::string::npos || split < 5 || !line.starts_with("from ")) continue;
    std::string names = line.substr(split + 8);
    std::vector<std::string> kept;
    std::size_t start = 0;
    while (true) {
      std::size_t comma = names.find(", ", start);
      std::string name = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      bool used_elsewhere = false;
      // A payload class stays imported if a line that is not a `from` import still names it.
      // Otherwise `from shapes import Circle, Shape_Circle` becomes `from shapes import
      // Shape_Circle`.
      if (payload_classes.contains(name)) {
        for (const std::string& other : rewritten) {
          if (!other.starts_with("from ") && has_token(other, name)) {
            used_elsewhere = true;
            break;
          }
        }
      }
      if (!payload_classes.contains(name) || used_elsewhere) kept.push_back(name);
      if (comma == std::string::npos) break;
      start = comma + 2;
    }
    std::string joined;
    for (std::size_t k = 0; k < kept.size(); ++k) joined += (k > 0 ? ", " : "") + kept[k];
    line = line.substr(0, split) + " import " + joined;
  }
  // Full equality with the reference is required, so a further difference anywhere in the file
  // leaves it unexplained by this rule.
  if (rewritten != view.reference_lines) return std::monostate{};
  return window_of(view);
}

// The locator takes the three-line form in the root documents and the hunk hook the one-line form.
const DepartureRule kClosedEmptyObjectExampleRule{
    .locate = locate_closed_empty_object_example,
    .accept_hunk = accept_closed_empty_object_line};
const DepartureRule kDateHeaderConstructorExampleRule{.locate = locate_date_header_constructor_example};
const DepartureRule kRepeatedCredentialExampleKeywordRule{.locate = locate_repeated_credential_keyword};
const DepartureRule kUnionValueWrapperDocsExampleRule{.locate = locate_union_value_wrapper_example};

}  // namespace tolvane::departures
