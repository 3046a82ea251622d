// The choices of one generation that lowering and emission read: the SDK's names and its style settings.
#pragma once

#include <cstdint>
#include <string>

#include "settings/default_max_retries.h"
#include "settings/setting_words.h"

namespace tolvane::ir {

struct LoweringOptions {
  std::string package_name;       // after its defaulting; one plain path component
  std::string project_name;       // the distribution name; the package name when not given
  std::string client_class_name;  // as configured, else made from the package name
  std::uint32_t default_max_retries = settings::kDefaultMaxRetries;
  settings::EnumType enum_type = settings::EnumType::PythonEnums;
  settings::Layout layout = settings::Layout::Packaged;
  settings::ExtraFields extra_fields = settings::ExtraFields::Allow;
  // A method whose name an earlier method of its client, or a sub-client of it, has already is named apart
  // (`name_2`, ...) rather than hidden or hiding; off under --vorn-strict, which refuses such documents.
  bool name_methods_apart = false;
  // A success response offered only as a JSON-lines media type (application/x-ndjson, ...) is read as a stream of
  // JSON values without a streaming extension; off under --vorn-strict, which reads it as one JSON value.
  bool json_lines_by_media_type = false;
  // A line of a JSON-lines stream that does not parse raises, rather than being skipped without a word; off under
  // --vorn-strict.
  bool unreadable_json_lines_raise = false;
  // An event stream whose success response offers a file media type beside text/event-stream (audio, or events
  // by the request) yields the body's bytes when the answer's Content-Type is not the event stream; off under
  // --vorn-strict, where such an answer raises SSEError.
  bool bytes_beside_events = false;
  friend bool operator==(const LoweringOptions&, const LoweringOptions&) = default;
};

}  // namespace tolvane::ir
