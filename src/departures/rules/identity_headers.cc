// The rules of tolvane's identity headers, its generator metadata record and constant headers in the docs.
#include "departures/line_helpers.h"
#include "base/join.h"
#include "base/text_pieces.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"
#include "document_refusals/raw/document_value.h"
#include "naming/identifiers.h"

namespace tolvane::departures {

namespace {

bool is_wrapper_path(std::string_view path) {
  return path == "core/client_wrapper.py" || path.ends_with("/core/client_wrapper.py");
}

// The fields are views into the line that was parsed, so that line must outlive the result. The
// key runs past its closing quote, colon and space but leaves out the prefix, and the value still
// has its quotes.
struct IdentityHeaderLine {
  std::string_view indentation;
  std::string_view key;
  std::string_view value;
};

// Takes the line apart from the left: indentation, opening quote, prefix, one of two known names,
// then a quoted value and a trailing comma. Any other shape gives none. Because the prefix is
// dropped from the key, lines written with different prefixes can be compared field by field.
std::optional<IdentityHeaderLine> parse_identity_header_line(std::string_view line, std::string_view prefix) {
  std::string_view rest = rest_of(line);
  std::string_view indentation = line.substr(0, line.size() - rest.size());
  if (!rest.starts_with('"') || !rest.substr(1).starts_with(prefix)) return std::nullopt;
  rest.remove_prefix(1 + prefix.size());
  std::string_view key;
  if (rest.starts_with("SDK-Name\": ")) {
    // Eleven characters are the eight of SDK-Name plus the quote, colon and space after it; the
    // longer name below takes fourteen in the same way.
    key = rest.substr(0, 11);
  } else if (rest.starts_with("SDK-Version\": ")) {
    key = rest.substr(0, 14);
  } else {
    return std::nullopt;
  }
  rest.remove_prefix(key.size());
  if (rest.empty() || !rest.ends_with(',')) return std::nullopt;
  std::string_view value = rest.substr(0, rest.size() - 1);
  // The size test stops a lone quote character from counting as both the opening and the closing
  // quote.
  if (value.size() < 2 || !value.starts_with('"') || !value.ends_with('"')) return std::nullopt;
  return IdentityHeaderLine{indentation, key, value};
}

// Takes the first line that starts at column zero with the name assignment, whichever table it
// stands in. The opening part is 8 characters and the closing quote 1, so a 13-character line such
// as name = "acme" yields the 4 characters from position 8.
std::optional<std::string> read_project_name(const std::filesystem::path& root) {
  std::optional<std::string> text = read_text_file(root / "pyproject.toml");
  if (!text) return std::nullopt;
  for (const std::string& line : text_lines(*text)) {
    // The opening part itself ends in a quote, so without the length test an 8-character line
    // would pass and the subtraction of 9 would wrap around.
    if (line.size() >= 9 && line.starts_with("name = \"") && line.ends_with('"')) {
      return line.substr(8, line.size() - 9);
    }
  }
  return std::nullopt;
}

// The key must come from parse_identity_header_line, which lets through just two names; that is
// why the else branch can stand for the version. The value is compared with its quotes on. A
// project name that can't be read makes the answer false.
bool is_expected_identity_value(const DepartureFacts& facts, std::string_view key, std::string_view value) {
  std::string expected;
  if (key.starts_with("SDK-Name")) {
    const auto& name = facts.tolvane_project_name.get([&] { return read_project_name(facts.tolvane_root); });
    if (!name) return false;
    expected = *name;
  } else {
    expected = "0.0.0";
  }
  return value == "\"" + expected + "\"";
}

// The line range of the top-level "generatorConfig" member.
struct MemberLines {
  // When this is false, start and end stay 0 and mean nothing, so callers must test it before
  // using them.
  bool on_own_lines = false;
  std::size_t start = 0;
  // One past the last line of the member.
  std::size_t end = 0;
};

// Counts the newlines before the position, which is the zero-based index of its line. It matches
// the view's line vectors because the text searched was joined from them with one newline between
// lines.
std::size_t line_index_at(std::string_view text, std::size_t position) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < position && i < text.size(); ++i) count += text[i] == '\n';
  return count;
}

// The position after the string that opens at `at`, or none when it never closes.
std::optional<std::size_t> skip_string(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return std::nullopt;
}

std::optional<MemberLines> generator_config_lines(std::string_view text) {
  constexpr std::string_view kKey = "\"generatorConfig\"";
  int depth = 0;
  std::size_t key_at = std::string_view::npos;
  std::size_t value_from = 0;
  for (std::size_t i = 0; i < text.size() && key_at == std::string_view::npos; ++i) {
    char c = text[i];
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      depth = depth > 0 ? depth - 1 : 0;
    } else if (c == '"') {
      auto after = skip_string(text, i);
      if (!after) return std::nullopt;
      // Depth 1 is directly inside the outer object, so the same key deeper down is passed over.
      // The colon test below rules out a string value that happens to have the same text.
      if (depth == 1 && text.substr(i, *after - i) == kKey) {
        std::size_t next = text.find_first_not_of(" \t\n\r\f\v", *after);
        if (next != std::string_view::npos && text[next] == ':') {
          key_at = i;
          value_from = next + 1;
          break;
        }
      }
      // The loop's own increment then lands on the character after the string. Skipping strings
      // whole keeps brackets inside them from changing the depth.
      i = *after - 1;
    }
  }
  if (key_at == std::string_view::npos) return std::nullopt;
  bool seen = false;
  std::size_t value_end = value_from;
  depth = 0;
  for (std::size_t i = value_from; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      auto after = skip_string(text, i);
      if (!after) return std::nullopt;
      // A string at depth 0 is the member's value itself; one inside a nested object or array is
      // just stepped over.
      if (depth == 0) {
        seen = true;
        value_end = *after;
      }
      i = *after - 1;
      continue;
    }
    if (depth == 0) {
      if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']' || c == ',') {
        // A comma or closing bracket at depth 0 belongs to the enclosing object, so the value has
        // already ended.
        break;
      } else if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') {
        continue;
      } else {
        // Numbers, true, false and null are taken one character at a time, and value_end follows
        // the last one. Whitespace doesn't move it, so trailing blanks stay outside the value.
        seen = true;
        value_end = i + 1;
      }
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (--depth == 0) {
        seen = true;
        value_end = i + 1;
        break;
      }
    }
  }
  if (!seen) return std::nullopt;
  std::size_t line_start = text.rfind('\n', key_at);
  line_start = line_start == std::string_view::npos ? 0 : line_start + 1;
  std::size_t line_end = text.find('\n', value_end);
  if (line_end == std::string_view::npos) line_end = text.size();
  std::string_view before = text.substr(line_start, key_at - line_start);
  std::string_view after = trim_text(text.substr(value_end, line_end - value_end));
  // Nothing but blanks may precede the key on its first line, and nothing but a comma may follow
  // the value on its last. An object written on a single line fails this.
  if (!trim_text(before).empty() || !(after.empty() || after == ",")) return MemberLines{};
  return MemberLines{true, line_index_at(text, key_at), line_index_at(text, value_end) + 1};
}

// Collects pairs of header name and value, without their quotes, from the headers blocks of the
// raw client modules. An entry counts when it fits on one line and both sides are plain string
// literals. The set merges headers repeated across endpoints.
std::set<std::pair<std::string, std::string>> compute_constant_header_values(const std::filesystem::path& root) {
  std::set<std::pair<std::string, std::string>> values;
  // Refusing a quote inside the text keeps out expressions that merely begin and end with one,
  // such as "a" if flag else "b".
  auto quoted = [](std::string_view part) {
    return part.size() >= 2 && part.starts_with('"') && part.ends_with('"') &&
           part.substr(1, part.size() - 2).find('"') == std::string_view::npos;
  };
  for (const TreeFile& file : read_tree(root)) {
    if (file.path.size() < 13 || !file.path.ends_with("raw_client.py")) continue;
    bool in_block = false;
    for (const std::string& line : text_lines(file.text)) {
      std::string_view trimmed = trim_text(line);
      if (!in_block) {
        in_block = trimmed == "headers={";
        continue;
      }
      if (trimmed.starts_with('}')) {
        in_block = false;
      } else if (trimmed.ends_with(',')) {
        std::string_view pair = trimmed.substr(0, trimmed.size() - 1);
        std::size_t split = pair.find(": ");
        if (split == std::string_view::npos) continue;
        std::string_view key = pair.substr(0, split);
        std::string_view value = pair.substr(split + 2);
        if (quoted(key) && quoted(value)) {
          values.emplace(key.substr(1, key.size() - 2), value.substr(1, value.size() - 2));
        }
      }
    }
  }
  return values;
}

}  // namespace

// Covers lines that differ in the prefix alone: after the prefix is swapped, the rest of the line,
// value included, must match exactly.
bool accept_identity_header_prefix(const FileView& view, std::string_view reference_line,
                                   std::string_view tolvane_line) {
  if (!is_wrapper_path(view.path)) return false;
  if (!rest_of(reference_line).starts_with("\"X-Vorn-")) return false;
  return base::replace_all(reference_line, "\"X-Vorn-", "\"X-Tolvane-") == tolvane_line;
}

// Covers a name or version header whose value differs as well as its prefix. Equal values are
// refused here because accept_identity_header_prefix handles that case. The new value must also be
// the expected one, so an arbitrary change of value is not accepted.
bool accept_name_version_header_pair(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line) {
  if (!is_wrapper_path(view.path)) return false;
  auto theirs = parse_identity_header_line(reference_line, "X-Vorn-");
  auto ours = parse_identity_header_line(tolvane_line, "X-Tolvane-");
  if (!theirs || !ours) return false;
  if (theirs->indentation != ours->indentation || theirs->key != ours->key || theirs->value == ours->value) {
    return false;
  }
  return is_expected_identity_value(view.facts, ours->key, ours->value);
}

// Handles a header line with no counterpart in the reference. If the reference has either identity
// header anywhere in the file, the line is refused, so an addition is accepted just where the
// reference sends neither.
bool accept_name_version_header_line(const FileView& view, std::string_view tolvane_line) {
  if (!is_wrapper_path(view.path)) return false;
  auto ours = parse_identity_header_line(tolvane_line, "X-Tolvane-");
  if (!ours || !is_expected_identity_value(view.facts, ours->key, ours->value)) return false;
  for (const std::string& line : view.reference_lines) {
    if (parse_identity_header_line(line, "X-Vorn-")) return false;
  }
  return true;
}

// Works in two stages. The parsed documents must agree on everything except this member, and then
// the differing lines must fall inside the member's own lines. The second stage is needed because
// parsing hides changes of layout elsewhere in the file.
LocateResult locate_metadata_generator_config(const FileView& view) {
  if (view.path != ".vorn/metadata.json") return std::monostate{};
  const std::string reference_text = base::join(view.reference_lines, "\n");
  const std::string tolvane_text = base::join(view.tolvane_lines, "\n");
  // The view must hold the complete metadata text, or the line numbers found in the joined text
  // would not fit the window.
  if (tolvane_text != view.facts.tolvane_metadata_text) return std::monostate{};
  if (!trim_text(reference_text).starts_with('{')) return std::monostate{};
  auto theirs = document_refusals::parse_document_value(reference_text);
  auto ours = document_refusals::parse_document_value(tolvane_text);
  if (!theirs.ok() || !ours.ok() || !theirs->is_object() || !ours->is_object()) return std::monostate{};
  const json::Object& reference_object = theirs->as_object();
  const json::Object& tolvane_object = ours->as_object();
  auto member = [](const json::Object& object) -> const json::Value* {
    auto found = object.find(std::string_view("generatorConfig"));
    return found == object.end() ? nullptr : &found->second;
  };
  const json::Value* reference_config = member(reference_object);
  const json::Value* tolvane_config = member(tolvane_object);
  if (reference_config == nullptr && tolvane_config == nullptr) return std::monostate{};
  // With equal values, whatever differs in the text is not a change of this member.
  if (reference_config != nullptr && tolvane_config != nullptr && *reference_config == *tolvane_config) {
    return std::monostate{};
  }
  json::Object reference_rest;
  for (const auto& [key, value] : reference_object) {
    if (key != "generatorConfig") reference_rest.insert_or_assign(key, value);
  }
  json::Object tolvane_rest;
  for (const auto& [key, value] : tolvane_object) {
    if (key != "generatorConfig") tolvane_rest.insert_or_assign(key, value);
  }
  if (!(json::Value::object(reference_rest) == json::Value::object(tolvane_rest))) return std::monostate{};
  auto window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  auto tolvane_member = generator_config_lines(tolvane_text);
  // The member must exist on the tolvane side; a document that merely lacks it is not located.
  if (!tolvane_member || !tolvane_member->on_own_lines) return std::monostate{};
  auto reference_member = generator_config_lines(reference_text);
  bool has_reference_lines = window->reference_start < window->reference_end;
  if (!reference_member) {
    // Without the member in the reference, the change must be a pure insertion, so a window that
    // holds any reference lines is refused.
    if (has_reference_lines) return std::monostate{};
  } else if (!reference_member->on_own_lines) {
    return std::monostate{};
  } else if (has_reference_lines && (reference_member->start > window->reference_start ||
                                     window->reference_end > reference_member->end)) {
    return std::monostate{};
  }
  // An empty tolvane range has no lines to place, so the containment test applies just when there
  // are some.
  if (window->tolvane_start < window->tolvane_end &&
      (tolvane_member->start > window->tolvane_start || window->tolvane_end > tolvane_member->end)) {
    return std::monostate{};
  }
  return *window;
}

// Rebuilds the tolvane docs from the reference: it drops the parameter entries and call arguments
// of constant headers, then demands that the result equal the tolvane lines exactly. Any other
// difference in the document therefore makes the whole rule decline.
LocateResult locate_constant_header_docs_arguments(const FileView& view) {
  if (view.path != "README.md" && view.path != "reference.md") return std::monostate{};
  const auto& headers = view.facts.constant_header_values.get(
      [&] { return compute_constant_header_values(view.facts.tolvane_root); });
  if (headers.empty()) return std::monostate{};
  std::set<std::string> names;
  std::set<std::string> argument_lines;
  for (const auto& [header, value] : headers) {
    std::string_view bare = header;
    if (bare.starts_with("X-") || bare.starts_with("x-")) bare.remove_prefix(2);
    // A reserved word's escape ("_") is not part of the documented argument name.
    std::string whole = naming::snake_identifier(header);
    while (whole.ends_with('_')) whole.pop_back();
    // The docs may name the argument with or without the X- part, so both forms are tried. For the
    // name version and the value 2, the argument line is version="2", with its trailing comma.
    for (const std::string& name : {naming::snake_identifier(bare), whole}) {
      names.insert(name);
      argument_lines.insert(name + "=\"" + value + "\",");
    }
  }
  const std::vector<std::string>& lines = view.reference_lines;
  constexpr std::string_view kMarker = ":** `typing.Literal`";
  std::vector<std::string> kept;
  bool removed = false;
  for (std::size_t i = 0; i < lines.size();) {
    // A parameter entry is exactly eight lines, from the opening dl tag to the blank line after
    // the closing one. The bound on i + 7 keeps all eight reads inside the vector.
    if (i + 7 < lines.size() && lines[i] == "<dl>" && lines[i + 1] == "<dd>" && lines[i + 2].empty() &&
        lines[i + 3].starts_with("**") && trim_text(lines[i + 4]).empty() && lines[i + 5] == "</dd>" &&
        lines[i + 6] == "</dl>" && lines[i + 7].empty()) {
      std::string_view text = std::string_view(lines[i + 3]).substr(2);
      std::size_t marker = text.find(kMarker);
      if (marker != std::string_view::npos) {
        std::string_view name = text.substr(0, marker);
        std::string_view tail = text.substr(marker + kMarker.size());
        // The name must belong to a constant header, and the type may be followed by a single
        // space or by a dash and description. Other literal parameters, such as optional ones,
        // stay.
        if (names.contains(std::string(name)) && (tail == " " || tail.starts_with(" \u2014 "))) {
          removed = true;
          i += 8;
          continue;
        }
      }
    }
    const std::string& line = lines[i];
    std::string_view rest = rest_of(line);
    if (argument_lines.contains(std::string(rest)) && rest.size() < line.size()) {
      // Looks upward for the nearest line that ends in an opening parenthesis. The argument is
      // dropped if that line is a client call, so the same text in another kind of call is kept.
      std::size_t j = i;
      while (j > 0 && !lines[j - 1].ends_with('(')) --j;
      if (j > 0 && is_client_call_line(lines[j - 1])) {
        removed = true;
        ++i;
        continue;
      }
    }
    // When a call loses its last argument, its closing parenthesis moves up onto the opening line:
    // client.items.list( followed by ) becomes client.items.list(). Testing kept rather than lines
    // is what shows that nothing remains between them.
    if (rest == ")" && !kept.empty() && kept.back().ends_with('(') &&
        kept.back().starts_with(indentation_of(line)) && is_client_call_line(kept.back())) {
      kept.back() += ")";
      ++i;
      continue;
    }
    kept.push_back(line);
    ++i;
  }
  // The removed flag is needed as well as the comparison, since documents that were equal from the
  // start have nothing to locate.
  if (!removed || kept != view.tolvane_lines) return std::monostate{};
  auto window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kConstantHeaderDocsArgumentsRule{.locate = locate_constant_header_docs_arguments};
const DepartureRule kSdkIdentityHeaderPrefixRule{.accept_hunk = accept_identity_header_prefix};
// The first hook judges a line present on both sides, the second a line found on the tolvane side
// alone.
const DepartureRule kSdkNameVersionHeadersRule{
    .accept_hunk = accept_name_version_header_pair,
    .accept_line = accept_name_version_header_line};
const DepartureRule kVornMetadataGeneratorConfigRule{.locate = locate_metadata_generator_config};

}  // namespace tolvane::departures
