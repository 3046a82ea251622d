// Query parameters or URL-encoded form properties that may send the same key (an object spread into its members by
// the form style with explode, beside one named as a member): where Vorn writes the call's params or data as one
// dict literal, in which the later key replaces the earlier, tolvane hands each one's fields to `merge_fields(...)`,
// which keeps them all. The styled fields in such a call are the declared-styles departure's, so this rule restores
// both.
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

LocateResult locate_colliding_field_keys(const FileView& view) { return locate_styled_calls(view, true); }

bool accept_merged_fields_import(const FileView& view, std::string_view tolvane_line) {
  constexpr std::string_view kFrom = "from ";
  constexpr std::string_view kImport = "core.merged_fields import merge_fields";
  if (!is_raw_client_module(view.path)) return false;
  const std::string_view text = trim_text(tolvane_line);
  if (!text.starts_with(kFrom) || !text.ends_with(kImport)) return false;
  const std::string_view dots = text.substr(kFrom.size(), text.size() - kFrom.size() - kImport.size());
  return !dots.empty() && dots.find_first_not_of('.') == std::string_view::npos;
}

bool accept_merged_fields_module(const DepartureFacts&, std::string_view path, bool only_in_tolvane) {
  return only_in_tolvane && (path == "core/merged_fields.py" || path.ends_with("/core/merged_fields.py"));
}

}  // namespace

const DepartureRule kCollidingFieldKeysSentRule{.locate = locate_colliding_field_keys,
                                                .accept_line = accept_merged_fields_import,
                                                .accept_unpaired_file = accept_merged_fields_module};

}  // namespace tolvane::departures
