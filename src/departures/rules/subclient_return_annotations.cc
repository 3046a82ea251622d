// Sub-client properties written with their return annotation (`def pets(self) -> PetsClient:`), which the
// reference leaves out, so that type checkers see the sub-client's class instead of `Any`.
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

bool is_client_module(std::string_view path) { return path == "client.py" || path.ends_with("/client.py"); }

// Whether the text is " -> ClassName" followed by `end`.
bool is_return_annotation(std::string_view text, std::string_view end) {
  constexpr std::string_view kArrow = " -> ";
  if (!text.starts_with(kArrow) || !text.ends_with(end) || text.size() <= kArrow.size() + end.size()) return false;
  for (const char c : text.substr(kArrow.size(), text.size() - kArrow.size() - end.size())) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

}  // namespace

bool accept_subclient_return_annotation(const FileView& view, std::string_view reference_line,
                                        std::string_view tolvane_line) {
  if (!is_client_module(view.path)) return false;
  if (indentation_of(reference_line) != indentation_of(tolvane_line)) return false;
  const std::string_view reference = trim_text(reference_line);
  const std::string_view tolvane = trim_text(tolvane_line);
  constexpr std::string_view kOpen = "def ";
  constexpr std::string_view kSelf = "(self):";
  if (!reference.starts_with(kOpen) || !reference.ends_with(kSelf)) return false;
  // A line too long with its annotation is wrapped by the formatter: `def name(`, `self,`, `) -> ClassName:`.
  if (tolvane == reference.substr(0, reference.size() - kSelf.size() + 1)) return true;
  // The reference's line without its closing colon, then " -> ClassName:".
  const std::string_view head = reference.substr(0, reference.size() - 1);
  return tolvane.starts_with(head) && is_return_annotation(tolvane.substr(head.size()), ":");
}

bool accept_wrapped_subclient_return_annotation(const FileView& view, std::string_view tolvane_line) {
  if (!is_client_module(view.path)) return false;
  const std::string_view tolvane = trim_text(tolvane_line);
  return tolvane == "self," || (tolvane.starts_with(")") && is_return_annotation(tolvane.substr(1), ":"));
}

const DepartureRule kSubclientReturnAnnotationRule{
    .accept_hunk = accept_subclient_return_annotation,
    .accept_line = accept_wrapped_subclient_return_annotation};

}  // namespace tolvane::departures
