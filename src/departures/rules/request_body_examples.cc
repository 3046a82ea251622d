// The rules of request-body documentation: bytes bodies sent as JSON, required multipart files, and aliased
// bodies flattened into arguments.
#include <map>

#include "departures/line_helpers.h"
#include "base/join.h"
#include "base/text_pieces.h"
#include "departures/rules/request_facts.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/api/call_path.h"
#include "markdown/parameter_rows.h"

namespace tolvane::departures {

namespace {

// Recognises three kinds of documentation difference between a reference text and tolvane's, and
// returns the window of lines where they differ. Two rules bring both texts to a normal form, with
// the relevant example calls put on one line, and undo the known difference on tolvane's text
// alone; they match only if the results are equal and something was really undone. The third
// collapses parameter blocks of reference.md into a placeholder on both sides and compares what
// remains. Facts read from tolvane's tree, keyed by raw client path and method name, decide which
// methods qualify. A mismatch or an unparsable example gives std::monostate.
enum class Side { Reference, Tolvane };

struct NormalizedSide {
  std::vector<std::string> lines;
  // Set only on tolvane's side, when an argument or type was really rewritten; canonical call
  // layout alone does not set it.
  bool changed = false;
};

constexpr std::string_view kHeadingMarker = "<details><summary><code>client.";
// Takes the place of the collapsed blocks in both outputs, once per method, so that equal
// positions compare equal.
constexpr std::string_view kFlattenedPlaceholder = "<flattened-alias-parameters>";

// The slash in the suffix keeps "files/raw_client.py" out, which also ends in "client.py".
bool is_client_file(std::string_view path) {
  return path == "client.py" || (path.size() > 9 && path.ends_with("/client.py"));
}

// Cuts the nine characters of "client.py" without looking at them, so callers must check the
// ending first. "files/client.py" becomes "files/raw_client.py", the form of path that the facts
// are keyed by.
std::string raw_client_path_of(std::string_view client_path) {
  return std::string(client_path.substr(0, client_path.size() - 9)) + "raw_client.py";
}

// The callee path of an example call line ("files.upload" of "client.files.upload("), or none.
std::optional<std::string_view> call_line_callee(std::string_view line) {
  std::string_view rest = rest_of(line);
  if (rest.starts_with("await ")) rest.remove_prefix(6);
  if (!rest.starts_with("client.")) return std::nullopt;
  // The search starts behind the seven characters of "client.". In "client.files.upload(" the
  // parenthesis is at 19, so the twelve characters from 7 on give "files.upload".
  std::size_t paren = rest.find('(', 7);
  if (paren == std::string_view::npos) return std::nullopt;
  return rest.substr(7, paren - 7);
}

// A callee without a dot, such as a method on the root client, is returned whole.
std::string_view last_segment(std::string_view callee) {
  std::size_t dot = callee.rfind('.');
  return dot == std::string_view::npos ? callee : callee.substr(dot + 1);
}

using ArgumentFilter = std::function<void(std::vector<std::string>&)>;

// Replaces the call at `at` by its canonical one-line form; the index after it, or none when it never closes.
std::optional<std::size_t> canonicalise_call(const std::vector<std::string>& lines, std::size_t at,
                                             const ArgumentFilter& filter, std::vector<std::string>& out) {
  // Tries ever longer spans, one line more each time, until parse_call accepts the text. This
  // finds the end of a call without counting brackets here, and the caller resumes at the first
  // line behind it.
  for (std::size_t k = 1;; ++k) {
    std::vector<std::string> span(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                  lines.begin() + static_cast<std::ptrdiff_t>(at + k));
    if (auto call = parse_call(compact_lines(span))) {
      // The filter runs before the arguments are joined, so one that it erases leaves no stray
      // comma.
      filter(call->arguments);
      std::string joined;
      for (std::size_t i = 0; i < call->arguments.size(); ++i) {
        if (i > 0) joined += ',';
        joined += call->arguments[i];
      }
      out.push_back(call->callee + "(" + joined + ")");
      return at + k;
    }
    // The end of the text is tested first, which keeps lines[at + k] in range. Closing docstring
    // quotes also stop the search, so an unfinished call cannot swallow the code after the
    // docstring. Nothing has been added to out at this point.
    if (at + k == lines.size() || trim_text(lines[at + k]) == "\"\"\"") return std::nullopt;
  }
}

// Takes the key from the heading's link: the target "src/acme/files/client.py" with link text
// "upload" gives the pair "src/acme/files/raw_client.py" and "upload". A missing piece gives none.
std::optional<MethodKey> parse_reference_method_heading(std::string_view line) {
  std::size_t marker = line.find(kHeadingMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  std::string_view text = line.substr(marker + kHeadingMarker.size());
  std::size_t href = text.find("<a href=\"");
  if (href == std::string_view::npos) return std::nullopt;
  text = text.substr(href + 9);
  std::size_t target_end = text.find("\">");
  if (target_end == std::string_view::npos) return std::nullopt;
  std::string_view target = text.substr(0, target_end);
  text = text.substr(target_end + 2);
  std::size_t name_end = text.find("</a>");
  if (name_end == std::string_view::npos) return std::nullopt;
  // raw_client_path_of cuts a fixed length, so the ending has to be established here.
  if (target.size() < 9 || !target.ends_with("client.py")) return std::nullopt;
  return MethodKey{raw_client_path_of(target), std::string(text.substr(0, name_end))};
}

struct ReferenceParamBlock {
  std::string name;
  std::string type_text;
  // Index of the line that closes the inner element; the block's text lies between the opening
  // lines and this one.
  std::size_t close = 0;
  // Index of the first line after the block, where a caller that consumed the block goes on.
  std::size_t end = 0;
};

// Matches the fixed layout of one parameter: two opening lines, an empty line, the bold name with
// its type in backticks at i + 3, free text, then two closing lines. Lines are compared untrimmed,
// so an indented tag does not count.
std::optional<ReferenceParamBlock> parse_reference_param_block(const std::vector<std::string>& lines,
                                                               std::size_t i) {
  // Callers rely on this bound too: once a block is returned they read the line at i + 3
  // unchecked.
  if (i + 3 >= lines.size()) return std::nullopt;
  if (lines[i] != "<dl>" || lines[i + 1] != "<dd>" || !lines[i + 2].empty()) return std::nullopt;
  if (lines[i + 3].size() < 2 || !lines[i + 3].starts_with("**")) return std::nullopt;
  std::string_view text = std::string_view(lines[i + 3]).substr(2);
  std::size_t marker = text.find(":** `");
  if (marker == std::string_view::npos) return std::nullopt;
  std::string_view name = text.substr(0, marker);
  if (!is_identifier(name)) return std::nullopt;
  // The marker is five characters long, so this starts at the first character of the type.
  std::string_view after = text.substr(marker + 5);
  std::size_t tick = after.find('`');
  if (tick == std::string_view::npos) return std::nullopt;
  std::size_t close = i + 4;
  while (close < lines.size() && lines[close] != "</dd>") ++close;
  if (close >= lines.size() || close + 1 >= lines.size() || lines[close + 1] != "</dl>") return std::nullopt;
  std::size_t end = close + 2;
  // One empty line after the block belongs to it. With the block at 10 and close at 15, the outer
  // closing line is 16, an empty 17 is taken in, and end is 18. Otherwise each removed block would
  // leave an empty line behind and the collapsed outputs could not match.
  if (end < lines.size() && lines[end].empty()) ++end;
  return ReferenceParamBlock{std::string(name), std::string(after.substr(0, tick)), close, end};
}

// The client path of a raw client method as README snippets call it: "files.upload", or the bare method.
std::string readme_client_path(const MethodKey& key) {
  std::string prefix;
  // Thirteen is the length of "raw_client.py"; what stays is the directory with its trailing
  // slash, removed next.
  if (key.first.ends_with("raw_client.py")) prefix = key.first.substr(0, key.first.size() - 13);
  while (prefix.ends_with('/')) prefix.pop_back();
  if (prefix.starts_with("src/")) {
    // Drops "src/" and then the package folder: "src/acme/files" becomes "acme/files" and then
    // "files". For "src/acme" no slash is left, so the prefix is empty and the method counts as
    // one of the root client.
    prefix = prefix.substr(4);
    std::size_t slash = prefix.find('/');
    prefix = slash == std::string::npos ? std::string() : prefix.substr(slash + 1);
  }
  return ir::method_call_path(prefix, key.second);
}

// Walks the lines while tracking in entry which listed method the current line belongs to: set by
// headings in reference.md, by def lines in client files, and by the call itself in the README.
// Calls of that method are canonicalised on both sides, but the bytes literal and the bytes type
// are rewritten on tolvane's side only. None is returned for other paths and for a call that never
// closes.
std::optional<NormalizedSide> normalize_binary_json_examples(const std::vector<std::string>& lines,
                                                             std::string_view path, const std::set<MethodKey>& methods,
                                                             Side side) {
  const bool reference_md = path == "reference.md";
  const bool readme = path == "README.md";
  const bool client_file = is_client_file(path);
  if (!reference_md && !readme && !client_file) return std::nullopt;
  const std::string raw_path = client_file ? raw_client_path_of(path) : std::string();
  NormalizedSide result;
  std::optional<MethodKey> entry;
  bool in_docstring = false;
  bool in_examples = false;
  ArgumentFilter filter = [&](std::vector<std::string>& arguments) {
    // The reference side gets the one-line layout but keeps its arguments. Changing them too would
    // hide a reference that itself shows the bytes literal.
    if (side == Side::Reference) return;
    for (std::string& argument : arguments) {
      if (argument == "request=b\"string\"") {
        argument = "request=\"string\"";
        result.changed = true;
      }
    }
  };
  // There is no increment in the header because a canonicalised call consumes several lines at
  // once.
  for (std::size_t i = 0; i < lines.size();) {
    const std::string& line = lines[i];
    if (reference_md) {
      if (line.find(kHeadingMarker) != std::string::npos) {
        auto key = parse_reference_method_heading(line);
        // A heading that does not parse or names an unlisted method clears the entry, so its lines
        // are not credited to the method before it.
        entry = key && methods.contains(*key) ? key : std::nullopt;
      }
    } else if (auto name = def_method_name(line)) {
      MethodKey key{raw_path, std::string(*name)};
      entry = client_file && methods.contains(key) ? std::optional(key) : std::nullopt;
      // Each def starts afresh, so docstring state cannot leak from one method into the next.
      in_docstring = false;
      in_examples = false;
    }
    std::string_view trimmed = trim_text(line);
    // Only a line holding nothing but the quotes toggles the state; a docstring written on one
    // line leaves it alone.
    if (trimmed == "\"\"\"") {
      in_docstring = !in_docstring;
      in_examples = false;
    } else if (in_docstring && trimmed == "Examples") {
      in_examples = true;
    }
    auto callee = call_line_callee(line);
    if (readme) {
      // README snippets have no headings to go by, so the entry is worked out anew for each line
      // from the full call path. Comparing just the method name would confuse "files.upload" with
      // "images.upload".
      entry.reset();
      if (callee) {
        for (const MethodKey& key : methods) {
          if (readme_client_path(key) == *callee) {
            entry = key;
            break;
          }
        }
      }
    }
    // In client files a call counts only inside the Examples section of a docstring, which leaves
    // real code in the module untouched.
    if (callee && entry && last_segment(*callee) == entry->second &&
        (reference_md || readme || (in_docstring && in_examples))) {
      auto next = canonicalise_call(lines, i, filter, result.lines);
      // One unclosed call discards the whole side, and with it the match.
      if (!next) return std::nullopt;
      i = *next;
      continue;
    }
    // The documented type differs along with the example. The comparison is with the whole trimmed
    // line, so a row that carries a description is copied unchanged.
    if (side == Side::Tolvane && reference_md && entry && trimmed == "**request:** `bytes`") {
      result.lines.push_back(base::replace_all(line, "**request:** `bytes`", "**request:** `str`"));
      result.changed = true;
    } else {
      result.lines.push_back(line);
    }
    ++i;
  }
  return result;
}

// The "name=placeholder" arguments that tolvane passes for the required files of a method's signature.
void extend_file_arguments(const std::vector<std::string>& signature, const MethodKey& key,
                           const std::map<MethodKey, std::map<std::string, std::string>>& body_keys,
                           std::set<std::string>& file_arguments) {
  std::string compact = compact_lines(signature);
  auto variables = body_keys.find(key);
  if (variables == body_keys.end()) return;
  std::size_t start = 0;
  // Setting start to one past the size ends the loop after the last piece. The split is at every
  // comma, even inside brackets; fragments without a colon or a plain name are skipped below.
  while (start <= compact.size()) {
    std::size_t comma = compact.find(',', start);
    std::string piece = compact.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? compact.size() + 1 : comma + 1;
    std::size_t colon = piece.find(':');
    if (colon == std::string::npos) continue;
    std::string name = piece.substr(0, colon);
    std::string rest = piece.substr(colon + 1);
    if (!is_identifier(name)) continue;
    // An equals sign means the parameter has a default and so is not required.
    if (rest.find('=') != std::string::npos || rest.find("core.File") == std::string::npos) continue;
    auto variable = variables->second.find(name);
    if (variable == variables->second.end()) continue;
    const std::string& wire = variable->second;
    // The argument uses the Python name but the placeholder uses the wire key: a parameter file_
    // sent as "file" gives file_="example_file", and a sequence gives file_=["example_file"]. The
    // filter compares whole strings, so the spelling has to be exact.
    std::string placeholder = rest.find("Sequence[") != std::string::npos ? "[\"example_" + wire + "\"]"
                                                                          : "\"example_" + wire + "\"";
    file_arguments.insert(name + "=" + placeholder);
  }
}

// Collects each method's signature up to its docstring, derives the required file arguments from
// it when the docstring opens, and then removes those from the example calls on tolvane's side.
// Each side reads its own signatures, while the body keys come from tolvane's tree for both.
std::optional<NormalizedSide> normalize_multipart_examples(
    const std::vector<std::string>& lines, const std::string& raw_path,
    const std::map<MethodKey, std::map<std::string, std::string>>& body_keys, Side side) {
  NormalizedSide result;
  std::string method;
  std::vector<std::string> signature;
  std::set<std::string> file_arguments;
  bool in_docstring = false;
  bool in_examples = false;
  ArgumentFilter filter = [&](std::vector<std::string>& arguments) {
    if (side == Side::Reference) return;
    // Comparing sizes tells whether anything was erased; a call without file arguments does not
    // count as a change.
    std::size_t before = arguments.size();
    std::erase_if(arguments, [&](const std::string& argument) { return file_arguments.contains(argument); });
    if (arguments.size() != before) result.changed = true;
  };
  for (std::size_t i = 0; i < lines.size();) {
    const std::string& line = lines[i];
    if (auto name = def_method_name(line)) {
      signature.clear();
      file_arguments.clear();
      method = std::string(*name);
      in_docstring = false;
      in_examples = false;
    }
    std::string_view trimmed = trim_text(line);
    if (trimmed == "\"\"\"") {
      if (in_docstring) {
        in_docstring = false;
      } else {
        // The signature is complete only now, at the opening quotes, and the Examples section that
        // needs the result is still to come.
        extend_file_arguments(signature, MethodKey{raw_path, method}, body_keys, file_arguments);
        in_docstring = true;
      }
      in_examples = false;
    } else if (in_docstring) {
      if (trimmed == "Examples") in_examples = true;
    } else if (file_arguments.empty()) {
      // The def line itself is collected here too, since the reset above has just emptied
      // file_arguments.
      signature.push_back(line);
    }
    auto callee = call_line_callee(line);
    // Calls of methods without required files are copied as they stand on both sides, so even a
    // layout difference in them prevents a match.
    if (callee && last_segment(*callee) == method && in_docstring && in_examples && !file_arguments.empty()) {
      auto next = canonicalise_call(lines, i, filter, result.lines);
      if (!next) return std::nullopt;
      i = *next;
      continue;
    }
    result.lines.push_back(line);
    ++i;
  }
  return result;
}

LocateResult window_when_normalised_equal(const FileView& view, const std::optional<NormalizedSide>& theirs,
                                          const std::optional<NormalizedSide>& ours) {
  // Without the changed test, two texts that differ only in how a call is broken over lines would
  // match this rule.
  if (!theirs || !ours || !ours->changed || theirs->lines != ours->lines) return std::monostate{};
  // The window is taken from the original lines; normalised ones have other indices once a call is
  // joined.
  auto window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

// The entry of a reference.md heading line, or the entry so far.
void update_entry(std::string_view line, std::optional<MethodKey>& entry) {
  if (auto key = parse_reference_method_heading(line)) entry = key;
}

}  // namespace

LocateResult locate_binary_json_body_example(const FileView& view) {
  // Tested before the facts are requested, since obtaining them can mean reading the whole tree.
  if (view.path != "README.md" && view.path != "reference.md" && !is_client_file(view.path)) return std::monostate{};
  const auto& methods = request_example_facts(view.facts).binary_json_methods;
  return window_when_normalised_equal(
      view, normalize_binary_json_examples(view.reference_lines, view.path, methods, Side::Reference),
      normalize_binary_json_examples(view.tolvane_lines, view.path, methods, Side::Tolvane));
}

LocateResult locate_multipart_required_file_example(const FileView& view) {
  if (!is_client_file(view.path)) return std::monostate{};
  const auto& body_keys = request_example_facts(view.facts).body_field_keys;
  const std::string raw_path = raw_client_path_of(view.path);
  return window_when_normalised_equal(
      view, normalize_multipart_examples(view.reference_lines, raw_path, body_keys, Side::Reference),
      normalize_multipart_examples(view.tolvane_lines, raw_path, body_keys, Side::Tolvane));
}

// Covers a body documented as one "request" parameter of an alias type in the reference but as one
// parameter per model field by tolvane. The first pass replaces qualifying reference blocks and
// notes the fields expected; the second checks tolvane's blocks for those fields strictly and
// replaces them as well. The remaining text must then be identical.
LocateResult locate_request_alias_reference_parameters(const FileView& view) {
  if (view.path != "reference.md") return std::monostate{};
  const RequestExampleFacts& facts = request_example_facts(view.facts);
  const std::vector<std::string>& theirs = view.reference_lines;
  std::optional<MethodKey> entry;
  std::map<MethodKey, std::set<std::string>> reference_methods;
  std::vector<std::string> reference_out;
  for (std::size_t t = 0; t < theirs.size();) {
    update_entry(theirs[t], entry);
    auto block = parse_reference_param_block(theirs, t);
    bool recognised = false;
    const std::set<std::string>* fields = nullptr;
    if (block && block->name == "request" && entry) {
      auto alias = facts.alias_fields.find(block->type_text);
      auto parameters = facts.method_parameters.find(*entry);
      auto variables = facts.body_field_keys.find(*entry);
      // The heading must end in a single space after the type, and the lines below must be blank.
      // Any description there would otherwise vanish unnoticed into the placeholder.
      if (alias != facts.alias_fields.end() && parameters != facts.method_parameters.end() &&
          variables != facts.body_field_keys.end() && theirs[t + 3] == "**request:** `" + block->type_text + "` ") {
        bool blank = true;
        for (std::size_t k = t + 4; k < block->close; ++k) blank = blank && trim_text(theirs[k]).empty();
        bool covered = true;
        for (const std::string& field : alias->second) {
          // Each model field must be both a parameter and a body variable of the method. For
          // fields name and size, a signature with only name is not a flattened body.
          covered = covered && parameters->second.contains(field) && variables->second.contains(field);
        }
        // A parameter called "request" would mean that tolvane did not flatten the body, and the
        // body must also be sent as a JSON dict.
        recognised = blank && !parameters->second.contains("request") && facts.json_dict_methods.contains(*entry) &&
                     covered;
        fields = &alias->second;
      }
    }
    if (recognised) {
      // A second qualifying block for the same method is ambiguous, so the rule gives up.
      if (reference_methods.contains(*entry)) return std::monostate{};
      reference_methods.emplace(*entry, *fields);
      reference_out.emplace_back(kFlattenedPlaceholder);
      t = block->end;
    } else {
      reference_out.push_back(theirs[t]);
      // An unrecognised block is copied line by line rather than skipped as a whole.
      ++t;
    }
  }
  if (reference_methods.empty()) return std::monostate{};
  const std::vector<std::string>& ours = view.tolvane_lines;
  // update_entry never clears the entry, so without this the last method of the reference would
  // own the lines before tolvane's first heading.
  entry.reset();
  std::map<MethodKey, std::set<std::string>> tolvane_methods;
  std::vector<std::string> tolvane_out;
  for (std::size_t t = 0; t < ours.size();) {
    update_entry(ours[t], entry);
    auto block = parse_reference_param_block(ours, t);
    const ParameterDoc* doc = nullptr;
    if (block && entry) {
      auto names = reference_methods.find(*entry);
      auto parameters = facts.method_parameters.find(*entry);
      if (names != reference_methods.end() && names->second.contains(block->name) &&
          parameters != facts.method_parameters.end()) {
        auto found = parameters->second.find(block->name);
        if (found != parameters->second.end()) doc = &found->second;
      }
    }
    if (doc == nullptr) {
      tolvane_out.push_back(ours[t]);
      ++t;
      continue;
    }
    // From here on the block is known to be a flattened field, so a deviation rejects the whole
    // file instead of copying the block.
    if (markdown::collapse_doc_type_text(doc->annotation) != block->type_text) return std::monostate{};
    std::string description = base::join(doc->description_lines, "\n");
    while (description.ends_with('\n')) description.pop_back();
    std::optional<std::string> described;
    // A description made up of empty lines counts as no description at all.
    if (!description.empty()) described = description;
    // The expected text ends in a line of four spaces, directly before the closing line. Comparing
    // the complete text keeps any other change in the block from being covered by this rule.
    const std::string expected = "**" + block->name + ":** `" + block->type_text + "`" +
                                 markdown::doc_description_suffix(described) + "\n    ";
    std::string actual;
    for (std::size_t k = t + 3; k < block->close; ++k) {
      if (k > t + 3) actual += '\n';
      actual += ours[k];
    }
    if (actual != expected) return std::monostate{};
    std::set<std::string>& names = tolvane_methods[*entry];
    // A field documented twice under one method is rejected.
    if (!names.insert(block->name).second) return std::monostate{};
    // Only the first field leaves a placeholder, so a run of three blocks collapses to the same
    // single line as the one reference block.
    if (names.size() == 1) tolvane_out.emplace_back(kFlattenedPlaceholder);
    t = block->end;
  }
  // The maps must agree as well as the lines: a field missing from tolvane's text leaves no trace
  // in the collapsed output and shows up only here.
  if (tolvane_methods != reference_methods || tolvane_out != reference_out) return std::monostate{};
  auto window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

// These rules set just the locate hook; other members of DepartureRule keep their defaults.
const DepartureRule kBinaryJsonBodyExampleRule{.locate = locate_binary_json_body_example};
const DepartureRule kMultipartObjectRequiredFileExampleRule{.locate = locate_multipart_required_file_example};
const DepartureRule kRequestAliasReferenceParametersRule{.locate = locate_request_alias_reference_parameters};

}  // namespace tolvane::departures
