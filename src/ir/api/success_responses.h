// What the response lowering asks about an operation's success response and its 2xx responses.
#pragma once

#include <optional>
#include <string_view>

#include "ir/api/responses.h"
#include "ir/types/type_ref.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The schema of the success response's "application/json", else "*/*", else first JSON-like entry.
const openapi::Schema* success_response_schema(const openapi::Operation& operation);

// The fallback return type when no richer lowering applies; absent when nothing decides it.
std::optional<TypeRef> response_type(const openapi::Operation& operation);

// The key of the next 2xx response (from `position` on, in document order) that is "204" or carries no body
// schema; `position` is left just after it. None when there is none.
std::optional<std::string_view> next_empty_success_status(const Responses& responses, std::size_t& position);

// Whether a success may come without a body.
bool returns_nothing(const openapi::Operation& operation);

// The key before ";", trimmed, ASCII-lower-cased: "text/..." but not the event stream.
bool is_text_media_type(std::string_view key);
// application/pdf, application/octet-stream, image/*, audio/*, video/*.
bool is_file_media_type(std::string_view key);
// An application media type of a stream of JSON values, one a line (application/x-ndjson, application/jsonl,
// application/json-seq, ...), parameters, case and white space aside.
bool is_json_lines_media_type(std::string_view key);

// Some response whose key starts with "2" returns a file.
bool returns_file(const openapi::OpenApi& document, const Responses& responses);

}  // namespace tolvane::ir
