// Mends of the raw client module: a required body whose schema admits null is sent as the JSON null when the
// argument is None, an operation marked idempotent tells the runtime so, and a form body's unused json import is left
// out where a method's argument named json would redefine it.
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

bool accept_null_json_body_line(const FileView& view, std::string_view tolvane_line) {
  return is_raw_client_module(view.path) && trim_text(tolvane_line) == "send_json_null=True,";
}

bool accept_idempotent_operation_line(const FileView& view, std::string_view tolvane_line) {
  return is_raw_client_module(view.path) && trim_text(tolvane_line) == "idempotent=True,";
}

LocateResult locate_unused_json_import(const FileView& view) {
  if (!is_raw_client_module(view.path)) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window || window->tolvane_start != window->tolvane_end ||
      window->reference_end != window->reference_start + 1 ||
      view.reference_lines[window->reference_start] != "import json") {
    return std::monostate{};
  }
  // The reference's import is redefined by an argument named json further down the module.
  for (std::size_t i = window->reference_end; i < view.reference_lines.size(); ++i) {
    const std::string_view line = trim_text(view.reference_lines[i]);
    if (line.starts_with("json:") || line.find(", json:") != std::string_view::npos) {
      return *window;
    }
  }
  return std::monostate{};
}

const DepartureRule kIdempotentOperationSentAgainRule{.accept_line = accept_idempotent_operation_line};
const DepartureRule kRequiredNullJsonBodyRule{.accept_line = accept_null_json_body_line};
const DepartureRule kUnusedFormJsonImportRule{.locate = locate_unused_json_import};

}  // namespace tolvane::departures
