// What the request-body lowering asks of a body: which media type is the JSON one, which are binary
// uploads, the arguments of a form or of an inline JSON object, and whether body and response share a
// component.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/api/parameter_examples.h"
#include "ir/api/responses.h"
#include "ir/types/body_property.h"
#include "ir/types/lowering_state.h"
#include "ir/types/type_definition.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

using MediaEntry = std::pair<const std::string*, const openapi::MediaTypeDecl*>;

// "application/json", else "*/*", else the first JSON-like key.
std::optional<MediaEntry> request_body_media(const Content& content);
// Whether a request body under this media type, as written, is read: a JSON-like type, raw bytes or a form.
bool is_request_body_media_read(std::string_view key);

// A font, image, audio or video type, or a binary application subtype, whose schema is a binary string.
bool is_binary_body_media(const openapi::OpenApi& document, std::string_view key, const openapi::MediaTypeDecl& entry,
                          const base::DepartureOptions& departures);
// The schema, resolved by its reference's last segment, is a binary string.
bool is_binary_string_ref(const openapi::OpenApi& document, const openapi::Schema& schema);
// A string of format "binary" or of content media type "application/octet-stream"; references not followed.
bool is_binary_or_octet_stream_string(const openapi::Schema& schema);

// One argument per property of the object schema, in property order.
std::vector<BodyProperty> form_body_properties(OperationLoweringContext& context, std::string_view prefix,
                                               const openapi::Schema& schema,
                                               const decltype(openapi::MediaTypeDecl::encoding)& encoding,
                                               bool multipart, const PythonLiteralWriter& literal);
std::vector<BodyProperty> json_body_properties(const openapi::Schema& schema, OperationLoweringContext& context,
                                               std::string_view prefix);

// The JSON body schema and the success response schema refer to the same text.
bool body_shares_response_ref(const openapi::Operation& operation);

}  // namespace tolvane::ir
