// A URL-encoded form property whose encoding names the deepObject style: Vorn sends an object as one field of JSON
// text; tolvane spreads it into bracketed fields through core/form_encoder.py. The request call differs only in
// those entries, each `"name": value,` written as `**encode_deep_object("name", value, omit=OMIT),`.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kSpread = "**encode_deep_object(";
constexpr std::string_view kOmit = ",omit=OMIT";

using Call = RequestCallLines;

// Tolvane's squeezed call with every spread entry written back as the entry Vorn writes; none when a spread is
// not of the expected form.
std::optional<std::string> as_reference_entries(std::string text) {
  std::size_t at = 0;
  while ((at = text.find(kSpread, at)) != std::string::npos) {
    const std::size_t open = at + kSpread.size();
    std::size_t depth = 1;
    std::size_t close = open;
    std::size_t first_comma = std::string::npos;
    for (; close < text.size() && depth > 0; ++close) {
      const char c = text[close];
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') --depth;
      if (c == ',' && depth == 1 && first_comma == std::string::npos) first_comma = close;
    }
    if (depth != 0 || first_comma == std::string::npos) return std::nullopt;
    const std::string inside = text.substr(open, close - 1 - open);
    if (!inside.ends_with(kOmit)) return std::nullopt;
    const std::size_t comma = first_comma - open;
    const std::string key = inside.substr(0, comma);
    const std::string value = inside.substr(comma + 1, inside.size() - kOmit.size() - comma - 1);
    const std::string entry = key + ":" + value;
    text.replace(at, close - at, entry);
    at += entry.size();
  }
  return text;
}

}  // namespace

LocateResult locate_deep_object_form_fields(const FileView& view) {
  if (!is_raw_client_module(view.path)) return std::monostate{};
  const std::vector<Call> theirs = request_calls(view.reference_lines);
  const std::vector<Call> ours = request_calls(view.tolvane_lines);
  if (theirs.empty() || theirs.size() != ours.size()) return std::monostate{};
  std::optional<std::size_t> first;
  std::size_t last = 0;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    std::string written = squeezed_call(view.tolvane_lines, ours[k]);
    const std::string reference = squeezed_call(view.reference_lines, theirs[k]);
    if (written.find(kSpread) == std::string::npos) {
      // Between the first and the last call that spreads, every call is as the reference writes it.
      if (first && written != reference) return std::monostate{};
      continue;
    }
    const std::optional<std::string> restored = as_reference_entries(std::move(written));
    if (!restored || *restored != reference) return std::monostate{};
    if (!first) first = k;
    last = k;
  }
  if (!first) return std::monostate{};
  // Calls after the last spread that differ are left to the other rules: the window ends at the last spread.
  return LineWindow{theirs[*first].start, theirs[last].end, ours[*first].start, ours[last].end};
}

bool accept_deep_object_form_import(const FileView& view, std::string_view tolvane_line) {
  constexpr std::string_view kFrom = "from ";
  constexpr std::string_view kImport = "core.form_encoder import encode_deep_object";
  if (!is_raw_client_module(view.path)) return false;
  const std::string_view text = trim_text(tolvane_line);
  if (!text.starts_with(kFrom) || !text.ends_with(kImport)) return false;
  if (text.size() <= kFrom.size() + kImport.size()) return false;
  const std::string_view dots = text.substr(kFrom.size(), text.size() - kFrom.size() - kImport.size());
  return dots.find_first_not_of('.') == std::string_view::npos;
}

bool accept_form_encoder_module(const DepartureFacts&, std::string_view path, bool only_in_tolvane) {
  return only_in_tolvane && (path == "core/form_encoder.py" || path.ends_with("/core/form_encoder.py"));
}

const DepartureRule kDeepObjectFormFieldsRule{
    .locate = locate_deep_object_form_fields,
    .accept_line = accept_deep_object_form_import,
    .accept_unpaired_file = accept_form_encoder_module};

}  // namespace tolvane::departures
