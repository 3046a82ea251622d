// Value-tree entry points for path items and everything below them: operations, parameters, request bodies,
// responses, servers and the operation extensions. On failure `out` is
// left unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/model/declared_pagination.h"
#include "openapi/model/media_type.h"
#include "openapi/model/operation.h"
#include "openapi/model/parameter.h"
#include "openapi/model/parameter_example.h"
#include "openapi/model/path_item.h"
#include "openapi/model/request_body.h"
#include "openapi/model/response.h"
#include "openapi/model/server.h"
#include "openapi/model/streaming.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// Records: an object by the record's keys, an array by position; null and every other kind fail with
// "invalid type: {shown}, expected struct {Record}"; an array longer than the record has fields fails with
// "invalid length {n}, expected fewer elements in array" once its leading elements have been read.
ReadStatus read_path_item_from_value(const json::Value& value, PathItem& out);
ReadStatus read_operation_from_value(const json::Value& value, Operation& out);
ReadStatus read_parameter_from_value(const json::Value& value, Parameter& out);
ReadStatus read_request_body_from_value(const json::Value& value, RequestBody& out);
ReadStatus read_response_from_value(const json::Value& value, Response& out);

// `parameters` of a path item or an operation: an array of parameters ("expected a sequence", null too).
ReadStatus read_parameter_list_from_value(const json::Value& value, std::vector<Parameter>& out);

// `servers`: null gives the empty list; `variables` of a server: an object only.
ReadStatus read_server_list_from_value(const json::Value& value, std::vector<Server>& out);

// The operation extensions; null gives none for each.
// A method name: a string, or a non-empty array of strings joined with ",".
ReadStatus read_method_name_from_value(const json::Value& value, std::optional<std::string>& out);
// A boolean, or an object read as a pagination contract.
ReadStatus read_declared_pagination_from_value(const json::Value& value, std::optional<DeclaredPagination>& out);
// The pagination contract of an object (precondition: `object` is an object).
ReadStatus read_pagination_from_object(const json::Value& object, Pagination& out);
// A boolean, or an object read as a streaming mapping.
ReadStatus read_streaming_from_value(const json::Value& value, std::optional<Streaming>& out);
// A stream format taken apart: the word, and the value beside it when the format was an object (nullptr when
// it was a string). The word is judged first: "unknown variant `{word}`, expected `sse` or `json`".
ReadStatus read_stream_format(std::string_view word, const json::Value* inner, StreamFormat& out);

}  // namespace tolvane::openapi
