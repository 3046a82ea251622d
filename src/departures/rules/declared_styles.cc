// Parameters and URL-encoded form properties sent in the style and explode the document declares: where Vorn
// writes `"name": value,` in a call's params or data, tolvane writes `**encode_styled_fields("name", value, ...)`;
// where it writes `encode_path_param(value)` in a path, `encode_styled_path(value, ...)`; where it writes
// `str(value)` as a header's value, `encode_styled_header(value, ...)`. A call may also spread deepObject form
// fields (`**encode_deep_object(...)`, restored the same way), so that one window covers a module holding both.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kFields = "**encode_styled_fields(";
constexpr std::string_view kDeepObject = "**encode_deep_object(";
constexpr std::string_view kPath = "encode_styled_path(";
constexpr std::string_view kHeader = "encode_styled_header(";
constexpr std::string_view kMerged = "merge_fields(";

using Call = RequestCallLines;

// The top-level arguments of the call whose parenthesis opens just before `open`, and one past its closing
// parenthesis; string literals are stepped over. None when it does not close.
struct Arguments {
  std::vector<std::string> texts;
  std::size_t end = 0;
};

std::optional<Arguments> arguments_at(const std::string& text, std::size_t open) {
  Arguments found;
  std::size_t depth = 1;
  std::size_t start = open;
  char quote = 0;
  for (std::size_t at = open; at < text.size(); ++at) {
    const char c = text[at];
    if (quote != 0) {
      if (c == '\\') ++at;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == ']' || c == '}') && --depth == 0) {
      found.texts.push_back(text.substr(start, at - start));
      found.end = at + 1;
      return found;
    } else if (c == ',' && depth == 1) {
      found.texts.push_back(text.substr(start, at - start));
      start = at + 1;
    }
  }
  return std::nullopt;
}

// Every call of `callee` replaced by what Vorn writes there, made from its arguments; false when one is not of
// the expected form. Counts the replacements.
template <class Rewrite>
bool restore(std::string& text, std::string_view callee, std::size_t least_arguments, Rewrite rewrite,
             std::size_t& count) {
  std::size_t at = 0;
  while ((at = text.find(callee, at)) != std::string::npos) {
    if (callee.front() != '*' && at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0 ||
                                            text[at - 1] == '_' || text[at - 1] == '.')) {
      ++at;
      continue;
    }
    const std::optional<Arguments> arguments = arguments_at(text, at + callee.size());
    if (!arguments || arguments->texts.size() < least_arguments) return false;
    const std::string written = rewrite(arguments->texts);
    text.replace(at, arguments->end - at, written);
    at += written.size();
    ++count;
  }
  return true;
}

// Tolvane's squeezed call written back as Vorn's, with how many styled values and deepObject spreads it held; none
// when one is not of the expected form.
struct Restored {
  std::string text;
  std::size_t styled = 0;
  std::size_t deep = 0;
};

// The query or form fields of each parameter or property given to the runtime's merger, `merge_fields(a,{"b":b})`
// (a form's with `omit=OMIT` last), written back as one dict literal, `{**a,"b":b}`.
std::string merged_as_dict(const std::vector<std::string>& groups) {
  std::string text = "{";
  for (const std::string& group : groups) {
    if (group == "omit=OMIT") continue;
    if (text.size() > 1) text += ",";
    const bool literal = group.size() >= 2 && group.front() == '{' && group.back() == '}';
    text += literal ? group.substr(1, group.size() - 2) : "**" + group;
  }
  return text + "}";
}

std::optional<Restored> as_reference_call(std::string text, bool merged_fields, std::size_t& merged) {
  std::size_t styled = 0;
  std::size_t deep = 0;
  const auto entry = [](const std::vector<std::string>& a) { return a[0] + ":" + a[1]; };
  if (merged_fields && !restore(text, kMerged, 1, merged_as_dict, merged)) return std::nullopt;
  if (!restore(text, kFields, 4, entry, styled)) return std::nullopt;
  if (!restore(text, kDeepObject, 3, entry, deep)) return std::nullopt;
  if (!restore(text, kPath, 3, [](const auto& a) { return "encode_path_param(" + a[0] + ")"; }, styled)) {
    return std::nullopt;
  }
  if (!restore(text, kHeader, 2, [](const auto& a) { return "str(" + a[0] + ")"; }, styled)) return std::nullopt;
  return Restored{std::move(text), styled, deep};
}

}  // namespace

LocateResult locate_styled_calls(const FileView& view, bool merged_fields) {
  if (!is_raw_client_module(view.path)) return std::monostate{};
  const std::vector<Call> theirs = request_calls(view.reference_lines);
  const std::vector<Call> ours = request_calls(view.tolvane_lines);
  if (theirs.empty() || theirs.size() != ours.size()) return std::monostate{};
  std::optional<std::size_t> first;
  std::size_t last = 0;
  std::size_t styled = 0;
  std::size_t merged = 0;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    const std::string reference = squeezed_call(view.reference_lines, theirs[k]);
    const std::optional<Restored> restored =
        as_reference_call(squeezed_call(view.tolvane_lines, ours[k]), merged_fields, merged);
    if (!restored || restored->text != reference) {
      // Between the first and the last call that departs, every call is as the reference writes it once restored.
      if (first) return std::monostate{};
      continue;
    }
    if (restored->styled + restored->deep == 0) continue;
    styled += restored->styled;
    if (!first) first = k;
    last = k;
  }
  // A module with deepObject spreads only is the other rule's; one with merged fields is the merging rule's.
  if (!first || styled == 0 || (merged_fields && merged == 0)) return std::monostate{};
  return LineWindow{theirs[*first].start, theirs[last].end, ours[*first].start, ours[last].end};
}

LocateResult locate_declared_styles_sent(const FileView& view) { return locate_styled_calls(view, false); }

bool accept_declared_styles_import(const FileView& view, std::string_view tolvane_line) {
  constexpr std::string_view kFrom = "from ";
  constexpr std::string_view kModule = "core.parameter_styles import ";
  if (!is_raw_client_module(view.path)) return false;
  const std::string_view text = trim_text(tolvane_line);
  if (!text.starts_with(kFrom)) return false;
  const std::size_t module = text.find(kModule);
  if (module == std::string_view::npos || module == kFrom.size()) return false;
  const std::string_view dots = text.substr(kFrom.size(), module - kFrom.size());
  if (dots.find_first_not_of('.') != std::string_view::npos) return false;
  std::string_view names = text.substr(module + kModule.size());
  // join_form_items is parameter-value-text's, imported from the same module.
  constexpr std::array<std::string_view, 4> kNames = {"encode_styled_fields", "encode_styled_header",
                                                      "encode_styled_path", "join_form_items"};
  while (!names.empty()) {
    const std::size_t comma = names.find(", ");
    const std::string_view name = names.substr(0, comma);
    if (std::find(kNames.begin(), kNames.end(), name) == kNames.end()) return false;
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 2);
  }
  return true;
}

bool accept_parameter_styles_module(const DepartureFacts&, std::string_view path, bool only_in_tolvane) {
  return only_in_tolvane && (path == "core/parameter_styles.py" || path.ends_with("/core/parameter_styles.py"));
}

const DepartureRule kDeclaredStylesSentRule{
    .locate = locate_declared_styles_sent,
    .accept_line = accept_declared_styles_import,
    .accept_unpaired_file = accept_parameter_styles_module};

}  // namespace tolvane::departures
