// The pager of an endpoint.
#include "ir/api/endpoint_pagination.h"

#include "ir/api/success_responses.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_ref.h"
#include "naming/identifiers.h"
#include "openapi/query/component_pointer.h"

namespace tolvane::ir {

namespace {

// The part of a runtime expression after its first ".", the whole text without one.
std::string after_first_dot(const std::string& expression) {
  const std::size_t dot = expression.find('.');
  return dot == std::string::npos ? expression : expression.substr(dot + 1);
}

}  // namespace

std::optional<std::string> next_cursor_path(const openapi::Pagination& contract) {
  if (!contract.next_cursor) return std::nullopt;
  return after_first_dot(*contract.next_cursor);
}

std::vector<std::string> field_identifier_path(std::string_view text) {
  std::vector<std::string> path;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    path.push_back(naming::field_identifier(text.substr(start, dot - start)));
    if (dot == std::string_view::npos) return path;
    start = dot + 1;
  }
}

std::optional<EndpointPagination> lower_pagination(const openapi::OpenApi& document,
                                                   const openapi::Operation& operation,
                                                   const std::vector<QueryParameter>& query_parameters) {
  const auto& declared = operation.pagination.pick();
  if (!declared) return std::nullopt;
  const auto* contract = std::get_if<openapi::Pagination>(&*declared);
  if (contract == nullptr || !contract->results) return std::nullopt;
  const std::string results = after_first_dot(*contract->results);
  const bool cursor_form = contract->cursor.has_value();
  const std::optional<std::string>& request_field = cursor_form ? contract->cursor : contract->offset;
  if (!request_field) return std::nullopt;
  const std::string wire_name = after_first_dot(*request_field);
  const QueryParameter* carrier = nullptr;
  for (const QueryParameter& parameter : query_parameters) {
    if (parameter.name == wire_name) {
      carrier = &parameter;
      break;
    }
  }
  if (carrier == nullptr) return std::nullopt;
  const openapi::Schema* schema = success_response_schema(operation);
  if (schema == nullptr) return std::nullopt;
  if (schema->reference) {
    const openapi::Schema* component =
        openapi::component_by_last_segment(&document.components.schemas, *schema->reference);
    if (component != nullptr) schema = component;
  }
  const openapi::Schema* property = schema->properties.values.get(results);
  if (property == nullptr || !property->items) return std::nullopt;
  TypeRef item_type = lower_schema_type(*property->items);
  const bool usable = item_type.is<NamedType>() ||
                      (item_type.is<PrimitiveType>() && !item_type.is_primitive(PrimitiveKind::Any));
  if (!usable) return std::nullopt;
  EndpointPagination pagination;
  if (cursor_form) {
    const std::optional<std::string> next = next_cursor_path(*contract);
    if (!next) return std::nullopt;
    std::vector<std::string> path = field_identifier_path(*next);
    NextCursorPath cursor;
    cursor.last = std::move(path.back());
    path.pop_back();
    cursor.leading = std::move(path);
    pagination.next_cursor = std::move(cursor);
  }
  pagination.results_field = naming::field_identifier(results);
  pagination.parameter = carrier->python_name;
  pagination.item_type = std::move(item_type);
  return pagination;
}

}  // namespace tolvane::ir
