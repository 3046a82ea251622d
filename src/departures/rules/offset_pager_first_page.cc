// An offset pager that starts from the page parameter's declared default (`else 0`), where the reference starts
// every offset pager at page 1.
#include <string_view>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

bool is_integer_text(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool accept_offset_pager_first_page(const FileView& view, std::string_view reference_line,
                                    std::string_view tolvane_line) {
  constexpr std::string_view kReferenceEnd = " is not None else 1";
  if (!view.path.ends_with("raw_client.py") || !reference_line.ends_with(kReferenceEnd)) return false;
  const std::string_view head = reference_line.substr(0, reference_line.size() - 1);
  if (!tolvane_line.starts_with(head) || tolvane_line == reference_line) return false;
  return is_integer_text(tolvane_line.substr(head.size()));
}

const DepartureRule kOffsetPagerFirstPageDeclaredRule{.accept_hunk = accept_offset_pager_first_page};

}  // namespace tolvane::departures
