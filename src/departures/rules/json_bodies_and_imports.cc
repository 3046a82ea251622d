// A mend of the raw client module: a required body whose schema admits null is sent as the JSON null when the
// argument is None.
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

bool is_raw_client(std::string_view path) { return path == "raw_client.py" || path.ends_with("/raw_client.py"); }

}  // namespace

bool accept_null_json_body_line(const FileView& view, std::string_view tolvane_line) {
  return is_raw_client(view.path) && trim_text(tolvane_line) == "send_json_null=True,";
}

}  // namespace tolvane::departures
