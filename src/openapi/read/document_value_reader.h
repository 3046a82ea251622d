// Value-tree entry points for a whole document and the parts of its root: the components block and its maps,
// info, paths, webhooks, tags, the root pagination contract, global headers and SDK variables. On failure
// `out` is left unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/model/open_api.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// The document: an object by the root keys (document_field_from_key), an array by position (at most 18
// elements); null and every other kind fail with "expected struct OpenApi". `date_scalars` stays unset.
ReadStatus read_document_from_value(const json::Value& value, OpenApi& out);

// The components block (null fails with "expected struct Components") and its maps, each an object whose
// every entry, "x-" names included, is read as the map's record ("expected a map" for another kind).
ReadStatus read_components_from_value(const json::Value& value, Components& out);
ReadStatus read_schema_map_from_value(const json::Value& value, json::OrderedMap<std::string, Schema>& out);
ReadStatus read_parameter_map_from_value(const json::Value& value, json::OrderedMap<std::string, Parameter>& out);
ReadStatus read_response_map_from_value(const json::Value& value, json::OrderedMap<std::string, Response>& out);
ReadStatus read_request_body_map_from_value(const json::Value& value,
                                            json::OrderedMap<std::string, RequestBody>& out);
ReadStatus read_security_scheme_map_from_value(const json::Value& value,
                                               json::OrderedMap<std::string, SecurityScheme>& out);

// `x-tolvane-pagination` / `x-vorn-pagination` of the root: null gives none; an object or an array is a
// contract; anything else fails with "expected struct Pagination" (the root takes no boolean).
ReadStatus read_root_pagination_from_value(const json::Value& value, std::optional<Pagination>& out);
ReadStatus read_info_from_value(const json::Value& value, Info& out);
// `paths`: keys beginning with "x-" are skipped; any other kind than an object fails with "expected an OpenAPI
// paths object". `webhooks`: every key is a path item; another kind fails with "expected a map".
ReadStatus read_paths_from_value(const json::Value& value, json::OrderedMap<std::string, PathItem>& out);
ReadStatus read_webhooks_from_value(const json::Value& value, json::OrderedMap<std::string, PathItem>& out);
ReadStatus read_tags_from_value(const json::Value& value, std::vector<ApiTag>& out);
// Null gives none; an array of headers, each with both `header` and `name` ("missing field `{}`").
ReadStatus read_global_headers_from_value(const json::Value& value,
                                          std::optional<std::vector<GlobalHeaderExtension>>& out);
// Null gives none; an object of raw values, a null value kept as a JSON null.
ReadStatus read_sdk_variables_from_value(const json::Value& value,
                                         std::optional<json::OrderedMap<std::string, json::Value>>& out);

}  // namespace tolvane::openapi
