// The stream reconnection settings as tolvane's runtime keeps them: by default a cut stream reconnects only when its
// request may be sent twice, and only so many attempts in a row; the reference says reconnection is always on and
// unbounded, in the root client's docstring and in the client wrapper's getter, which turns an unset setting into
// True (so that the runtime could no longer tell "unset" from "on for a POST too").
#include <algorithm>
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

// The client wrapper's getter: tolvane's returns the setting as given, None when unset.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kReconnectionGetterLines = {{
    {"    def get_stream_reconnection_enabled(self) -> bool:",
     "    def get_stream_reconnection_enabled(self) -> typing.Optional[bool]:"},
    {"        return self._stream_reconnection_enabled if self._stream_reconnection_enabled is not None else True",
     "        return self._stream_reconnection_enabled"},
}};

bool in_client_wrapper(const FileView& view) {
  return view.path == "core/client_wrapper.py" || view.path.ends_with("/core/client_wrapper.py");
}

bool is_pair_of(const auto& pairs, std::string_view reference_line, std::string_view tolvane_line) {
  return std::ranges::any_of(pairs, [&](const auto& pair) {
    return pair.first == reference_line && pair.second == tolvane_line;
  });
}

}  // namespace

bool accept_stream_reconnection_docs(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line) {
  if (in_client_wrapper(view)) return is_pair_of(kReconnectionGetterLines, reference_line, tolvane_line);
  if (view.path != "client.py" && !view.path.ends_with("/client.py")) return false;
  return is_pair_of(kReconnectionDocLines, reference_line, tolvane_line);
}

const DepartureRule kStreamReconnectionDocumentedRule{.accept_hunk = accept_stream_reconnection_docs};

}  // namespace tolvane::departures
