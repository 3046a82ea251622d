// The root client's docstring of the stream reconnection settings as tolvane's runtime keeps them: by default a
// cut stream reconnects only when its request may be sent twice, and only so many attempts in a row; the reference
// says reconnection is always on and unbounded.
#include <array>
#include <string_view>
#include <utility>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kReconnectionDocLines = {{
    {"        Whether to automatically reconnect on stream disconnection for resumable streaming endpoints. Defaults "
     "to True. Per-request `stream_reconnection_enabled` in `request_options` takes precedence over this value.",
     "        Whether an event stream cut off after an event with an id reconnects, sending its request again with "
     "`Last-Event-ID`. Defaults to True for requests that may be sent twice (GET, HEAD, PUT, DELETE, OPTIONS) and "
     "to False for the others, such as a POST. Per-request `stream_reconnection_enabled` in `request_options` takes "
     "precedence over this value."},
    {"        The maximum number of reconnection attempts for resumable streaming endpoints. Defaults to no limit. "
     "Per-request `max_stream_reconnection_attempts` in `request_options` takes precedence over this value.",
     "        The maximum number of reconnection attempts in a row that bring no event. Defaults to 5. Before each, "
     "the stream waits what it asked for with `retry:` (1 second if nothing), at least 0.1 seconds, doubled for "
     "each further attempt in a row, at most 30 seconds; these waits and attempts count towards the timeout's "
     "bound on the wait for the next event. Per-request `max_stream_reconnection_attempts` in `request_options` "
     "takes precedence over this value."},
}};

}  // namespace

bool accept_stream_reconnection_docs(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line) {
  if (view.path != "client.py" && !view.path.ends_with("/client.py")) return false;
  for (const auto& [reference, tolvane] : kReconnectionDocLines) {
    if (reference_line == reference && tolvane_line == tolvane) return true;
  }
  return false;
}

const DepartureRule kStreamReconnectionDocumentedRule{.accept_hunk = accept_stream_reconnection_docs};

}  // namespace tolvane::departures
