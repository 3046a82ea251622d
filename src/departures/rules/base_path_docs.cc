// The rules of values lifted out of request paths into the client: base paths and SDK variables.
#include "departures/line_helpers.h"
#include "base/text_pieces.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::departures {

namespace {

// Collects the client fields that generated methods put into request paths. It searches each file
// of the tree for the call prefix and takes the name that follows:
// `encode_path_param(self._client_wrapper._tenant_id)` yields `tenant_id`, because the leading
// underscore belongs to the prefix.
std::set<std::string> compute_lifted_client_fields(const std::filesystem::path& root) {
  constexpr std::string_view kCall = "encode_path_param(self._client_wrapper._";
  std::set<std::string> fields;
  for (const TreeFile& file : read_tree(root)) {
    std::string_view text = file.text;
    for (std::size_t at = text.find(kCall); at != std::string_view::npos; at = text.find(kCall, at + 1)) {
      // The name and its closing parenthesis must both lie within the 256 bytes after the prefix;
      // a name that runs to the end of that slice is dropped by the check below.
      std::u32string after = platform::decode_utf8(text.substr(at + kCall.size(), 256));
      std::size_t length = 0;
      while (length < after.size() && (after[length] == U'_' || platform::is_alphanumeric(after[length]))) {
        ++length;
      }
      // The field must be the call's whole argument, so `_tenant.id)` adds nothing: the name stops
      // at the dot.
      if (length == 0 || length >= after.size() || after[length] != U')') continue;
      std::string name;
      for (std::size_t i = 0; i < length; ++i) platform::append_utf8(name, after[i]);
      fields.insert(name);
    }
  }
  return fields;
}

// The scan reads tolvane's tree, never the reference's, and its result is kept with the facts for
// all the rules here.
const std::set<std::string>& lifted_client_fields(const DepartureFacts& facts) {
  return facts.lifted_client_fields.get([&] { return compute_lifted_client_fields(facts.tolvane_root); });
}

// The lifted field that an indented "name=value," line passes, or none.
std::optional<std::string_view> lifted_argument_name(std::string_view line, const std::set<std::string>& fields) {
  // An unchanged size means the line has no indentation, so it cannot be an argument on a line of
  // its own. The name returned is a view into the caller's line.
  std::string_view rest = rest_of(line);
  if (rest.size() == line.size() || !line.ends_with(',')) return std::nullopt;
  std::size_t equals = rest.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view name = rest.substr(0, equals);
  if (!fields.contains(std::string(name))) return std::nullopt;
  return name;
}

// The nearest earlier line that is not empty and ends with "(", or none.
std::optional<std::size_t> opening_line_before(const std::vector<std::string>& lines, std::size_t index) {
  // Reading `j - 1` keeps the unsigned index from wrapping and leaves out the line at `index`
  // itself; index 0 gives none.
  for (std::size_t j = index; j > 0; --j) {
    if (!lines[j - 1].empty() && lines[j - 1].ends_with('(')) return j - 1;
  }
  return std::nullopt;
}

// Recognises the eight lines that document one parameter, from `<dl>` to the blank line after
// `</dl>`. Callers skip exactly eight lines on a match, so a change to this shape must change
// their step too.
bool is_lifted_parameter_block(const std::vector<std::string>& lines, std::size_t at,
                               const std::set<std::string>& fields) {
  if (at + 8 > lines.size()) return false;
  if (lines[at] != "<dl>" || lines[at + 1] != "<dd>" || !lines[at + 2].empty() || !lines[at + 3].starts_with("**")) {
    return false;
  }
  // For a line that begins `**tenant_id:** `, dropping the two asterisks puts the split at 9, and
  // the text before it, `tenant_id`, must be a lifted field.
  std::string_view text = std::string_view(lines[at + 3]).substr(2);
  std::size_t split = text.find(":** ");
  if (split == std::string_view::npos || !fields.contains(std::string(text.substr(0, split)))) return false;
  return trim_text(lines[at + 4]).empty() && lines[at + 5] == "</dd>" && lines[at + 6] == "</dl>" &&
         lines[at + 7].empty();
}

// Returns the lines without the lifted arguments of client constructors, or none when there was
// nothing to remove, which callers take as the rule not applying.
std::optional<std::vector<std::string>> strip_lifted_constructor_arguments(const std::vector<std::string>& lines,
                                                                           const std::set<std::string>& fields) {
  std::vector<std::string> kept;
  bool removed = false;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    const std::string& line = lines[j];
    if (j > 0 && lifted_argument_name(line, fields)) {
      auto opening = opening_line_before(lines, j);
      // The opening line decides: an argument of the same name in an ordinary method call stays.
      if (opening && is_client_constructor_line(rest_of(lines[*opening]))) {
        removed = true;
        continue;
      }
    }
    // When every argument has gone, the constructor's opening line is the last one kept, so the
    // parenthesis joins it as `()`. If an argument remains, that is the last line and `)` keeps
    // its own line.
    if (line == ")" && !kept.empty() && is_client_constructor_line(kept.back())) {
      kept.back() += ")";
      continue;
    }
    kept.push_back(line);
  }
  if (!removed) return std::nullopt;
  return kept;
}

// Finds the methods whose text reads a lifted field, by remembering the latest `def` while going
// down each file. Names are collected without their class, so equal names count as one.
std::set<std::string> methods_using_lifted_fields(const DepartureFacts& facts, const std::set<std::string>& fields) {
  std::set<std::string> methods;
  for (const TreeFile& file : read_tree(facts.tolvane_root)) {
    // Declared per file so that lines before a file's first `def` are not credited to the previous
    // file's last method.
    std::optional<std::string> method;
    for (const std::string& line : text_lines(file.text)) {
      std::string_view rest = rest_of(line);
      const bool is_def = rest.starts_with("def ") || rest.starts_with("async def ");
      if (is_def) {
        std::string_view after = rest.substr(rest.starts_with("def ") ? 4 : 10);
        std::size_t paren = after.find('(');
        method = paren == std::string_view::npos ? std::nullopt : std::optional(std::string(after.substr(0, paren)));
      }
      if (!method) continue;
      for (const std::string& field : fields) {
        if (line.find("self._client_wrapper._" + field) != std::string::npos) {
          methods.insert(*method);
          break;
        }
      }
    }
  }
  return methods;
}

// Drops the `...` that stands for a leading argument: for `list`, `.list(..., limit=5)` becomes
// `.list(limit=5)`, and `.list(...)` becomes `.list()`. The third pattern does the same where the
// name ends a link.
std::string rewrite_method_calls(std::string line, const std::set<std::string>& methods) {
  for (const std::string& m : methods) {
    line = base::replace_all(line, "." + m + "(..., ", "." + m + "(");
    line = base::replace_all(line, "." + m + "(...)", "." + m + "()");
    line = base::replace_all(line, ">" + m + "</a>(...)", ">" + m + "</a>()");
  }
  return line;
}

bool is_documentation_root_file(std::string_view path) { return path == "README.md" || path == "reference.md"; }

// Takes the window from the files' own lines, not from the normalised copies the rules compare, so
// its positions fit the real files.
LocateResult window_of(const FileView& view) {
  auto window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

}  // namespace

// Accepts a pair of lines where tolvane names a lifted argument and the reference passes it by
// position: `    tenant_id="acme",` against `    "acme",`. Indentation, value and trailing comma
// must agree, and the value must start with a double quote.
bool accept_lifted_positional_example(const FileView& view, std::string_view reference_line,
                                      std::string_view tolvane_line) {
  if (!view.path.ends_with(".py")) return false;
  const auto& fields = lifted_client_fields(view.facts);
  if (!lifted_argument_name(tolvane_line, fields)) return false;
  std::string_view indentation = indentation_of(tolvane_line);
  std::string_view rest = tolvane_line.substr(indentation.size());
  std::string_view value = rest.substr(rest.find('=') + 1);
  if (value.empty() || !value.starts_with('"')) return false;
  return reference_line.starts_with(indentation) && reference_line.substr(indentation.size()) == value;
}

// Normalises both sides and compares them whole: tolvane's lines lose the lifted constructor
// arguments, the reference's lose the parameter blocks and the `...` of affected methods. Any
// other difference leaves the file unexplained.
LocateResult locate_sdk_variable_docs_examples(const FileView& view) {
  if (!is_documentation_root_file(view.path)) return std::monostate{};
  const auto& fields = lifted_client_fields(view.facts);
  std::set<std::string> methods = methods_using_lifted_fields(view.facts, fields);
  auto ours = strip_lifted_constructor_arguments(view.tolvane_lines, fields);
  if (!ours) return std::monostate{};
  std::vector<std::string> theirs;
  const std::vector<std::string>& lines = view.reference_lines;
  for (std::size_t i = 0; i < lines.size();) {
    if (is_lifted_parameter_block(lines, i, fields)) {
      i += 8;
      continue;
    }
    theirs.push_back(rewrite_method_calls(lines[i], methods));
    ++i;
  }
  // With no method reading a lifted field there is nothing to explain, even if the two sides
  // agree.
  if (methods.empty() || theirs != *ours) return std::monostate{};
  return window_of(view);
}

// Covers a reference that passes the lifted value to the method call, where tolvane passes it to
// the client constructor. Both are removed, along with the reference's parameter blocks, before
// the comparison.
LocateResult locate_lifted_base_path_docs_examples(const FileView& view) {
  if (!is_documentation_root_file(view.path)) return std::monostate{};
  const auto& fields = lifted_client_fields(view.facts);
  if (fields.empty()) return std::monostate{};
  const std::vector<std::string>& lines = view.reference_lines;
  auto is_call_argument = [&](std::size_t j) {
    if (j == 0 || !lifted_argument_name(lines[j], fields)) return false;
    auto opening = opening_line_before(lines, j);
    return opening && is_client_call_line(lines[*opening]);
  };
  bool any = false;
  for (std::size_t j = 1; j < lines.size() && !any; ++j) any = is_call_argument(j);
  if (!any) return std::monostate{};
  std::vector<std::string> cleaned;
  for (std::size_t i = 0; i < lines.size();) {
    if (is_lifted_parameter_block(lines, i, fields)) {
      i += 8;
      continue;
    }
    if (!is_call_argument(i)) cleaned.push_back(lines[i]);
    ++i;
  }
  if (cleaned.size() == lines.size()) return std::monostate{};
  auto ours = strip_lifted_constructor_arguments(view.tolvane_lines, fields);
  if (!ours) return std::monostate{};
  if (cleaned == *ours) return window_of(view);
  // The plain comparison can fail because removing a call's last argument leaves `.get(` and `)`
  // on two lines where tolvane has `.get()`. The joining below is limited to methods that
  // tolvane's text calls with no arguments.
  std::set<std::string> bare_calls;
  for (const std::string& method : methods_using_lifted_fields(view.facts, fields)) {
    for (const std::string& line : *ours) {
      if (line.find("." + method + "()") != std::string::npos) {
        bare_calls.insert(method);
        break;
      }
    }
  }
  std::vector<std::string> joined;
  for (const std::string& line : cleaned) {
    std::string rewritten = rewrite_method_calls(line, bare_calls);
    // The parenthesis may be indented here, and it is joined only when the line before opens one
    // of the bare calls, so the ends of other calls stay put.
    if (trim_text(rewritten) == ")" && !joined.empty()) {
      std::string_view last = trim_end(joined.back());
      bool opens_bare_call = false;
      for (const std::string& method : bare_calls) opens_bare_call |= last.ends_with("." + method + "(");
      if (opens_bare_call) {
        joined.back() += ")";
        continue;
      }
    }
    joined.push_back(std::move(rewritten));
  }
  if (joined != *ours) return std::monostate{};
  return window_of(view);
}

const DepartureRule kLiftedBasePathDocsExamplesRule{.locate = locate_lifted_base_path_docs_examples};
// This rule judges single line pairs in Python files, while its two neighbours explain a whole
// documentation file at once.
const DepartureRule kLiftedBasePathPositionalExampleRule{.accept_hunk = accept_lifted_positional_example};
const DepartureRule kSdkVariableDocsExamplesRule{.locate = locate_sdk_variable_docs_examples};

}  // namespace tolvane::departures
