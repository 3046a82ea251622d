// How the lowering reads an operation's response keys: its success response, its error responses and the
// error class of each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ir/api/error_class.h"
#include "openapi/model/operation.h"

namespace tolvane::ir {

using Responses = decltype(openapi::Operation::responses);
using Content = decltype(openapi::Response::content);

// The error responses as (status, response), one per status, in document order of the kept entries. Keys
// starting with "2" are not errors; of two keys with one status a non-exact key ("0404", "404 Not Found",
// "+404") beats an exact one, and otherwise the later wins. Statuses without a class name stay in the list.
std::vector<std::pair<std::uint16_t, const openapi::Response*>> error_responses(const Responses& responses);

// The error classes of the responses, in ascending status order; statuses without a class name are dropped.
// Every body type is Any here: endpoint lowering types the bodies.
std::vector<ErrorClass> error_classes(const Responses& responses);

// The schema an error response's body is typed from: the first in content order that says something about the
// body's shape, else the first there is; none when no entry has a schema.
const openapi::Schema* error_body_schema(const openapi::Response& response);

// An empty content, or a media type that is a bare JSON word or has a type and a subtype around a "/".
bool has_usable_content(const Content& content);

// The key "200", else the first plain 2xx key, whose content is not empty and usable.
const std::pair<std::string, openapi::Response>* success_response_with_content(const openapi::Operation& operation);

// The success response: with content first, then "200", then a plain 2xx (empty content counts as usable
// now), then "default".
const openapi::Response* success_response(const openapi::Operation& operation);
const std::pair<std::string, openapi::Response>* success_response_by_key(const openapi::Operation& operation);

// A copy of the operation whose success response has one "application/json" entry: the event-stream entry
// when there are several, the only entry, or an empty one.
openapi::Operation with_event_stream_as_json(const openapi::Operation& operation);

}  // namespace tolvane::ir
