// A header API key that the client takes beside its own credential (its scheme is not the first usable one) is
// sent with the prefix its `x-tolvane-header` gives (`Ident <key>`), as the client's own key is; the reference
// sends the bare key, which the server does not accept.
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

bool is_wrapper_of_prefixed_keys(std::string_view path) {
  return path == "core/client_wrapper.py" || path.ends_with("/core/client_wrapper.py");
}

// `headers["X-Key"] = self._key` against `headers["X-Key"] = f"<prefix> {self._key}"`.
bool accept_prefixed_key(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) {
  if (!is_wrapper_of_prefixed_keys(view.path)) return false;
  const std::size_t split = reference_line.find("] = self._");
  if (split == std::string_view::npos || !trim_text(reference_line).starts_with("headers[")) return false;
  const std::string_view head = reference_line.substr(0, split + 4);
  const std::string_view value = reference_line.substr(split + 4);
  if (!tolvane_line.starts_with(head)) return false;
  const std::string_view written = tolvane_line.substr(head.size());
  // The formatter writes a prefix that holds a double quote between single quotes.
  for (const char quote : {'"', '\''}) {
    const std::string tail = " {" + std::string(value) + "}" + quote;
    if (written.starts_with(std::string("f") + quote) && written.size() > 2 + tail.size() && written.ends_with(tail)) {
      return true;
    }
  }
  return false;
}

}  // namespace

const DepartureRule kHeaderKeyPrefixSentRule{.accept_hunk = accept_prefixed_key};

}  // namespace tolvane::departures
