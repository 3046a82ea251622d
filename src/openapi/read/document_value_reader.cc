// Value-tree entry points for the document and the parts of its root.
#include "openapi/read/document_value_reader.h"

#include "openapi/read/operation_value_readers.h"
#include "openapi/read/schema_value_readers.h"
#include "openapi/read/security_value_readers.h"
#include "openapi/read/value_reading.h"

namespace tolvane::openapi {

ReadStatus read_document_from_value(const json::Value& value, OpenApi& out) {
  return read_kind_from_value<RecordOf<OpenApi>>(value, out);
}

ReadStatus read_components_from_value(const json::Value& value, Components& out) {
  return read_field_from_value<OpenApi, "components">(value, out);
}

ReadStatus read_schema_map_from_value(const json::Value& value, json::OrderedMap<std::string, Schema>& out) {
  return read_field_from_value<Components, "schemas">(value, out);
}

ReadStatus read_parameter_map_from_value(const json::Value& value, json::OrderedMap<std::string, Parameter>& out) {
  return read_field_from_value<Components, "parameters">(value, out);
}

ReadStatus read_response_map_from_value(const json::Value& value, json::OrderedMap<std::string, Response>& out) {
  return read_field_from_value<Components, "responses">(value, out);
}

ReadStatus read_request_body_map_from_value(const json::Value& value,
                                            json::OrderedMap<std::string, RequestBody>& out) {
  return read_field_from_value<Components, "requestBodies">(value, out);
}

ReadStatus read_security_scheme_map_from_value(const json::Value& value,
                                               json::OrderedMap<std::string, SecurityScheme>& out) {
  return read_field_from_value<Components, "securitySchemes">(value, out);
}

ReadStatus read_root_pagination_from_value(const json::Value& value, std::optional<Pagination>& out) {
  return read_field_from_value<OpenApi, "x-tolvane-pagination">(value, out);
}

ReadStatus read_info_from_value(const json::Value& value, Info& out) {
  return read_field_from_value<OpenApi, "info">(value, out);
}

ReadStatus read_paths_from_value(const json::Value& value, json::OrderedMap<std::string, PathItem>& out) {
  return read_field_from_value<OpenApi, "paths">(value, out);
}

ReadStatus read_webhooks_from_value(const json::Value& value, json::OrderedMap<std::string, PathItem>& out) {
  return read_field_from_value<OpenApi, "webhooks">(value, out);
}

ReadStatus read_tags_from_value(const json::Value& value, std::vector<ApiTag>& out) {
  return read_field_from_value<OpenApi, "tags">(value, out);
}

ReadStatus read_global_headers_from_value(const json::Value& value,
                                          std::optional<std::vector<GlobalHeaderExtension>>& out) {
  return read_field_from_value<OpenApi, "x-tolvane-global-headers">(value, out);
}

ReadStatus read_sdk_variables_from_value(const json::Value& value,
                                         std::optional<json::OrderedMap<std::string, json::Value>>& out) {
  return read_field_from_value<OpenApi, "x-tolvane-sdk-variables">(value, out);
}

}  // namespace tolvane::openapi
