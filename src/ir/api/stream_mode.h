// Whether an endpoint's response is a stream, and of what: JSON lines, or server-sent events and their names.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tolvane::ir {

// One event name on the wire and the type of its payload.
struct EventVariant {
  std::string event_name;
  std::string type_name;
  friend bool operator==(const EventVariant&, const EventVariant&) = default;
};

struct NotStreaming {
  friend bool operator==(const NotStreaming&, const NotStreaming&) = default;
};
// A sequence of JSON values (JSON lines).
struct JsonStream {
  // A line that does not parse, as JSON or as the item type, raises; otherwise it is skipped.
  bool unreadable_line_raises = false;
  friend bool operator==(const JsonStream&, const JsonStream&) = default;
};
// Server-sent events.
struct SseStream {
  std::vector<EventVariant> events;
  std::optional<std::string> terminator;
  friend bool operator==(const SseStream&, const SseStream&) = default;
};
// NotStreaming, Json or Sse.
using StreamMode = std::variant<NotStreaming, JsonStream, SseStream>;

}  // namespace tolvane::ir
