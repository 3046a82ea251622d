// The rules of generated code: a JSON body property that shares its key with a query parameter, and the
// type-checking imports of lazy-loading package files.
#include "departures/line_helpers.h"
#include "base/text_pieces.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"

namespace tolvane::departures {

namespace {

// `end` is one past the last line, so the length is `end - start` and both can serve as iterator
// offsets.
struct LineRange {
  std::size_t start = 0;
  std::size_t end = 0;
};

// One entry of a `json={` block taken apart: `"limit":body_limit,` gives key `limit`, value_name
// `body_limit` and converted false. With the converter call, value_name is the call's first
// argument.
struct BodyProperty {
  std::string key;
  std::string value_name;
  bool converted = false;
};

// Written without spaces because it is matched against the compacted text from slice_text.
constexpr std::string_view kConverter = "convert_and_respect_annotation_metadata(object_=";

std::vector<LineRange> body_property_ranges(const std::vector<std::string>& lines) {
  std::vector<LineRange> ranges;
  bool in_block = false;
  bool in_run = false;
  std::size_t run_start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!in_block) {
      in_block = line == "            json={";
      continue;
    }
    if (line == "            },") {
      if (in_run) ranges.push_back({run_start, i});
      in_run = false;
      in_block = false;
    } else if (line.starts_with("                \"")) {
      if (in_run) ranges.push_back({run_start, i});
      in_run = true;
      run_start = i;
    }
  }
  // An entry is recorded only when the next one or the closing line is met, so the last entry of a
  // block that never closes is not returned.
  return ranges;
}

// Expects compacted text, with the value directly after `":`. Anything but a plain name or a
// converter call on a name gives nullopt.
std::optional<BodyProperty> parse_body_property(std::string_view text) {
  if (!text.starts_with('"')) return std::nullopt;
  std::string_view after = text.substr(1);
  std::size_t cut = after.find("\":");
  if (cut == std::string_view::npos) return std::nullopt;
  BodyProperty property{std::string(after.substr(0, cut)), {}, false};
  std::string_view value = after.substr(cut + 2);
  if (value.starts_with(kConverter)) {
    property.converted = true;
    value.remove_prefix(kConverter.size());
  }
  std::size_t length = 0;
  auto word = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  while (length < value.size() && word(value[length])) ++length;
  // A value that starts with no word character, such as a quoted string or a bracket, is refused,
  // as is a name with nothing after it.
  if (length == 0 || length >= value.size()) return std::nullopt;
  // A plain value must be the name and one comma: `id,` passes, `id.x,` does not. What follows the
  // name in a converter call is not checked here; is_query_value_pair compares it as part of the
  // full text.
  if (!property.converted && (value[length] != ',' || length + 1 != value.size())) return std::nullopt;
  property.value_name = std::string(value.substr(0, length));
  return property;
}

// The four spaces restrict this to definitions one level deep, such as the methods of a class.
bool is_def_line(std::string_view line) { return line.starts_with("    def ") || line.starts_with("    async def "); }

// Handles both layouts of a signature: one parameter per line at eight spaces, or all on the def
// line, where the name must follow a comma, as `limit` does in `def get(self, *, limit: int)`.
bool declares_parameter(const std::vector<std::string>& signature, const std::string& name) {
  for (const std::string& line : signature) {
    if (line.starts_with("        " + name + ":")) return true;
    if (is_def_line(line) && line.find(", " + name + ":") != std::string::npos) return true;
  }
  return false;
}

std::string slice_text(const std::vector<std::string>& lines, LineRange range) {
  return compact_lines(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(range.start),
                                                lines.begin() + static_cast<std::ptrdiff_t>(range.end)));
}

// A call broken over lines keeps a comma after its last argument, one written on a single line
// does not: `f(a,),` becomes `f(a),`, so the two layouts compare equal.
std::string without_trailing_call_comma(std::string text) {
  if (text.size() >= 3 && text.ends_with(",),")) text = text.substr(0, text.size() - 3) + "),";
  return text;
}

// Whether one differing pair of property ranges is the documented difference.
bool is_query_value_pair(const FileView& view, LineRange theirs, LineRange ours) {
  const std::string reference_text = slice_text(view.reference_lines, theirs);
  const std::string tolvane_text = slice_text(view.tolvane_lines, ours);
  auto reference_property = parse_body_property(reference_text);
  auto tolvane_property = parse_body_property(tolvane_text);
  if (!reference_property || !tolvane_property) return false;
  if (reference_property->key != tolvane_property->key ||
      reference_property->converted != tolvane_property->converted) {
    return false;
  }
  const std::string& vr = reference_property->value_name;
  const std::string& vt = tolvane_property->value_name;
  // tolvane's name must be the reference's with something and an underscore in front: `body_limit`
  // passes for `limit`, `limit_body` does not.
  if (vr == vt || !vt.ends_with("_" + vr)) return false;
  if (ours.start == 0) return false;
  std::size_t def_line = 0;
  // Walks back to the nearest def line. `j` stays one above the index it reads, so the unsigned
  // counter stops at 0 without wrapping.
  for (std::size_t j = ours.start; j > 0; --j) {
    if (is_def_line(view.tolvane_lines[j - 1])) {
      def_line = j - 1;
      break;
    }
  }
  std::vector<std::string> signature;
  for (std::size_t j = def_line; j < ours.start; ++j) {
    // Stops at the docstring, whose text could otherwise pass for a parameter declaration.
    if (rest_of(view.tolvane_lines[j]) == "\"\"\"") break;
    signature.push_back(view.tolvane_lines[j]);
  }
  // Both names must be parameters of the same method, or the two sides would not be choosing
  // between a query and a body argument.
  if (!declares_parameter(signature, vr) || !declares_parameter(signature, vt)) return false;
  // The query entry has to send the reference's name under the same key, for instance `"limit":
  // limit,` at 16 spaces. It is compared with raw lines, hence the spaces that the compacted texts
  // lack.
  const std::string query_line = "                \"" + reference_property->key + "\": " + vr + ",";
  bool has_query = false;
  for (std::size_t j = def_line; j < ours.start && !has_query; ++j) has_query = view.tolvane_lines[j] == query_line;
  if (!has_query) return false;
  // Puts the reference's name into tolvane's entry: `"limit":body_limit,` must turn into
  // `"limit":limit,`. For a converter call the rest of tolvane's text is carried over, so any
  // other difference in the call still fails the comparison.
  std::string expected = reference_property->converted
                             ? base::replace_all(tolvane_text, "object_=" + vt + ",", "object_=" + vr + ",")
                             : "\"" + reference_property->key + "\":" + vr + ",";
  return without_trailing_call_comma(expected) == without_trailing_call_comma(reference_text);
}

// The lines of the type-checking import block: its first line's index and its lines.
std::optional<std::pair<std::size_t, std::vector<std::string>>> type_checking_block(
    const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "if typing.TYPE_CHECKING:") continue;
    std::size_t end = i + 1;
    while (end < lines.size() && (lines[end].empty() || lines[end].starts_with(' '))) ++end;
    // The index is that of the line after the `if`, so that offsets within the block can be turned
    // back into file lines. Only the first such block is taken.
    return std::pair{i + 1, std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                                     lines.begin() + static_cast<std::ptrdiff_t>(end))};
  }
  return std::nullopt;
}

// Takes one level of indentation off, so the imports can be sorted as top-level statements; deeper
// indentation keeps its remainder. A line indented by less than four spaces gives nullopt.
std::optional<std::string> dedent_block(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (line.empty()) {
      text += '\n';
      continue;
    }
    if (!line.starts_with("    ")) return std::nullopt;
    text += line.substr(4) + "\n";
  }
  return text;
}

}  // namespace

LocateResult locate_body_query_parameter_value(const FileView& view) {
  if (view.path != "raw_client.py" && !view.path.ends_with("/raw_client.py")) return std::monostate{};
  auto theirs = body_property_ranges(view.reference_lines);
  auto ours = body_property_ranges(view.tolvane_lines);
  // Entries are paired by position, which makes sense only when both files have the same number.
  if (theirs.empty() || theirs.size() != ours.size()) return std::monostate{};
  std::vector<std::size_t> recorded;
  for (std::size_t k = 0; k < theirs.size(); ++k) {
    // Lengths are compared first because std::equal takes its length from the first range alone
    // and could run beyond the end of the other.
    bool equal = theirs[k].end - theirs[k].start == ours[k].end - ours[k].start &&
                 std::equal(view.reference_lines.begin() + static_cast<std::ptrdiff_t>(theirs[k].start),
                            view.reference_lines.begin() + static_cast<std::ptrdiff_t>(theirs[k].end),
                            view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(ours[k].start));
    if (equal) continue;
    // A single unexplained pair rejects the file, even if other pairs fit.
    if (!is_query_value_pair(view, theirs[k], ours[k])) return std::monostate{};
    recorded.push_back(k);
  }
  if (recorded.empty()) return std::monostate{};
  const LineRange first_theirs = theirs[recorded.front()];
  const LineRange last_theirs = theirs[recorded.back()];
  const LineRange first_ours = ours[recorded.front()];
  const LineRange last_ours = ours[recorded.back()];
  // Rebuilds tolvane's lines from the first recorded entry to the last, with the reference's text
  // in place of each recorded one. With entries 1 and 3 recorded, that is the reference's 1,
  // tolvane's lines between them including entry 2, then the reference's 3.
  std::vector<std::string> replaced;
  std::size_t at = first_ours.start;
  for (std::size_t k : recorded) {
    replaced.insert(replaced.end(), view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(at),
                    view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(ours[k].start));
    replaced.insert(replaced.end(), view.reference_lines.begin() + static_cast<std::ptrdiff_t>(theirs[k].start),
                    view.reference_lines.begin() + static_cast<std::ptrdiff_t>(theirs[k].end));
    at = ours[k].end;
  }
  std::vector<std::string> expected(view.reference_lines.begin() + static_cast<std::ptrdiff_t>(first_theirs.start),
                                    view.reference_lines.begin() + static_cast<std::ptrdiff_t>(last_theirs.end));
  // Equality shows that the lines between the recorded entries agree too, so the window hides no
  // other difference. Lines outside it are not judged here.
  if (replaced != expected) return std::monostate{};
  return LineWindow{first_theirs.start, last_theirs.end, first_ours.start, last_ours.end};
}

LocateResult locate_type_checking_import_order(const FileView& view) {
  if (view.path != "__init__.py" && !view.path.ends_with("/__init__.py")) return std::monostate{};
  auto theirs = type_checking_block(view.reference_lines);
  auto ours = type_checking_block(view.tolvane_lines);
  if (!theirs || !ours) return std::monostate{};
  auto window = differing_window(theirs->second, ours->second);
  // Blocks that are already equal have no window, and nothing is left to explain.
  if (!window) return std::monostate{};
  auto reference_text = dedent_block(theirs->second);
  auto tolvane_text = dedent_block(ours->second);
  if (!reference_text || !tolvane_text) return std::monostate{};
  // Sorting both sides removes differences of order alone; a name imported on one side only
  // survives it and fails the comparison. A sort that cannot be done is reported as a failure, not
  // as "no match".
  auto reference_sorted = ruff_sort_imports(*reference_text);
  if (!reference_sorted.ok()) return LocateFailure{reference_sorted.error().message};
  auto tolvane_sorted = ruff_sort_imports(*tolvane_text);
  if (!tolvane_sorted.ok()) return LocateFailure{tolvane_sorted.error().message};
  if (*reference_sorted != *tolvane_sorted) return std::monostate{};
  return LineWindow{window->reference_start + theirs->first, window->reference_end + theirs->first,
                    window->tolvane_start + ours->first, window->tolvane_end + ours->first};
}

const DepartureRule kBodyQueryParameterValueRule{.locate = locate_body_query_parameter_value};
const DepartureRule kInitTypeCheckingImportOrderRule{.locate = locate_type_checking_import_order};

}  // namespace tolvane::departures
