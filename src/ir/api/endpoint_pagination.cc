// The pager of an endpoint.
#include "ir/api/endpoint_pagination.h"

#include "base/departure.h"
#include "ir/api/success_responses.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_ref.h"
#include "naming/identifiers.h"
#include "openapi/query/component_pointer.h"

namespace tolvane::ir {

namespace {

// The part of a runtime expression after its first ".", the whole text without one.
std::string after_first_dot(const std::string& expression) {
  // Only the first "." cuts, so "$response.page.next" gives "page.next" and a plain "cursor" stays
  // whole. Text that ends at its first "." gives an empty string.
  const std::size_t dot = expression.find('.');
  return dot == std::string::npos ? expression : expression.substr(dot + 1);
}

// The component a schema refers to, or the schema itself.
const openapi::Schema& resolved(const openapi::OpenApi& document, const openapi::Schema& schema) {
  if (!schema.reference) return schema;
  // A name that finds no component falls back to the referring schema itself, so callers get a
  // usable schema and need no null check. A reference carried by the component found is not
  // followed here.
  const openapi::Schema* component = openapi::component_by_last_segment(&document.components.schemas, *schema.reference);
  return component != nullptr ? *component : schema;
}

// Empty pieces are kept ("a..b" gives "a", "" and "b") and empty text gives one empty piece. The
// result therefore has at least one step, which lower_pagination relies on when it takes
// `steps.back()`.
std::vector<std::string> split_at_dots(const std::string& text) {
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    steps.push_back(text.substr(start, dot == std::string::npos ? dot : dot - start));
    if (dot == std::string::npos) return steps;
    start = dot + 1;
  }
}

// The steps of the `results` path: the whole text as one property key where the response has that key, else each
// dotted step looked up in the schema the step before names.
std::vector<std::string> results_steps(const openapi::Schema& response, const std::string& results, bool walk) {
  // The whole text is tried first, so a property literally named "data.items" stays one step.
  // Without `walk` a dotted path also stays one step, and property_at then finds nothing for it
  // unless such a key exists.
  if (!walk || response.properties.values.get(results) != nullptr) return {results};
  return split_at_dots(results);
}

// The property the steps lead to from the response schema; null when a step names nothing.
const openapi::Schema* property_at(const openapi::OpenApi& document, const openapi::Schema& response,
                                   const std::vector<std::string>& steps) {
  const openapi::Schema* at = &response;
  const openapi::Schema* property = nullptr;
  for (const std::string& step : steps) {
    // A property is resolved only when another step follows. The last one is returned as declared,
    // so the caller sees its `items` only where the property carries them itself.
    if (property != nullptr) at = &resolved(document, *property);
    property = at->properties.values.get(step);
    if (property == nullptr) return nullptr;
  }
  return property;
}

// Peels nested optionals without copying. The result points into the argument, which has to
// outlive it.
const TypeRef& without_optional(const TypeRef& type) {
  const TypeRef* at = &type;
  while (const auto* optional = at->get_if<OptionalType>()) at = &*optional->inner;
  return *at;
}

// The item type of the list the steps lead to through the lowered response model and the models of its fields:
// the type the SDK parses the items as, whatever their schema.
std::optional<TypeRef> model_item_type(const std::optional<TypeRef>& response, const std::vector<std::string>& steps,
                                       const PageTypeLookup& find_type) {
  if (!response) return std::nullopt;
  const TypeRef* at = &*response;
  for (const std::string& step : steps) {
    // Each step needs a named type whose definition is a Model; an alias, a union or an unknown
    // name ends the walk with no type. For the steps page and items, the field page has to name a
    // model that has a field items.
    const auto* named = without_optional(*at).get_if<NamedType>();
    const TypeDefinition* definition = named != nullptr ? find_type(named->name) : nullptr;
    const auto* model = definition != nullptr ? std::get_if<Model>(definition) : nullptr;
    if (model == nullptr) return std::nullopt;
    const ModelField* found = nullptr;
    for (const ModelField& field : model->fields) {
      if (field.wire_name == step) found = &field;
    }
    if (found == nullptr) return std::nullopt;
    at = &found->type_ref;
  }
  const TypeRef& list = without_optional(*at);
  // A list and a set both count as a page of items. The inner type is copied out, because the
  // definition it sits in is only borrowed from the lookup.
  if (const auto* items = list.get_if<ListType>()) return *items->inner;
  if (const auto* items = list.get_if<SetType>()) return *items->inner;
  return std::nullopt;
}

// The page parameter's declared integer default, the number of the first page.
std::string first_page_number(const openapi::OpenApi& document, const openapi::Operation& operation,
                              const std::string& wire_name) {
  for (const openapi::Parameter& parameter : operation.parameters) {
    if (!parameter.location || *parameter.location != openapi::ParameterLocation::Query) continue;
    if (parameter.name != wire_name || !parameter.schema) continue;
    const openapi::Schema& schema = resolved(document, *parameter.schema);
    // The first query parameter of this name that has a schema settles the answer: without a
    // default the search stops and the page number is "1".
    if (!schema.default_value) break;
    const json::Value& value = *schema.default_value;
    // Both integer forms of a JSON value are read, so a declared default of 0 gives "0". A default
    // that is neither form falls through to "1".
    if (value.is_unsigned()) return std::to_string(value.as_unsigned());
    if (value.is_signed()) return std::to_string(value.as_signed());
    break;
  }
  return "1";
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
    // Without a further "." the count is npos minus `start`, which is still at least as long as
    // the rest, so substr clips it to the end of the text.
    path.push_back(naming::field_identifier(text.substr(start, dot - start)));
    if (dot == std::string_view::npos) return path;
    start = dot + 1;
  }
}

std::optional<EndpointPagination> lower_pagination(const PaginationInputs& inputs,
                                                   const std::vector<QueryParameter>& query_parameters) {
  const openapi::Operation& operation = inputs.operation;
  // A declaration may hold another form than a full contract; such a form gives no pager, and
  // neither does a contract without `results`.
  const auto& declared = operation.pagination.pick();
  if (!declared) return std::nullopt;
  const auto* contract = std::get_if<openapi::Pagination>(&*declared);
  if (contract == nullptr || !contract->results) return std::nullopt;
  const std::string results = after_first_dot(*contract->results);
  // The cursor wins where a contract names both a cursor and an offset; the offset is read only
  // without a cursor.
  const bool cursor_form = contract->cursor.has_value();
  const std::optional<std::string>& request_field = cursor_form ? contract->cursor : contract->offset;
  if (!request_field) return std::nullopt;
  const std::string wire_name = after_first_dot(*request_field);
  const QueryParameter* carrier = nullptr;
  for (const QueryParameter& parameter : query_parameters) {
    // The match is on the wire name the contract uses, while the pager later stores the
    // parameter's `python_name`.
    if (parameter.name == wire_name) {
      carrier = &parameter;
      break;
    }
  }
  if (carrier == nullptr) return std::nullopt;
  const openapi::Schema* schema = success_response_schema(operation);
  if (schema == nullptr) return std::nullopt;
  const openapi::Schema& response = resolved(inputs.document, *schema);
  const std::vector<std::string> steps =
      results_steps(response, results, departs(inputs.departures, base::Departure::kPaginationResultsPathWalked));
  const openapi::Schema* property = property_at(inputs.document, response, steps);
  if (property == nullptr || !property->items) return std::nullopt;
  TypeRef item_type = lower_schema_type(*property->items);
  // More than one step arises only when the path was walked at its dots, so the step count tells
  // whether that departure took effect.
  bool beyond_reference = steps.size() > 1;
  // Named types and primitives other than Any are taken from the schema directly. Anything else,
  // such as a list or a union, needs the type found through the response model, or there is no
  // pager.
  const bool usable = item_type.is<NamedType>() ||
                      (item_type.is<PrimitiveType>() && !item_type.is_primitive(PrimitiveKind::Any));
  if (!usable) {
    if (!departs(inputs.departures, base::Departure::kPaginationItemsTypedAsParsed)) return std::nullopt;
    std::optional<TypeRef> parsed = model_item_type(inputs.response_type, steps, inputs.find_type);
    if (!parsed) return std::nullopt;
    item_type = std::move(*parsed);
    beyond_reference = true;
  }
  EndpointPagination pagination;
  if (cursor_form) {
    const std::optional<std::string> next = next_cursor_path(*contract);
    if (!next) return std::nullopt;
    std::vector<std::string> path = field_identifier_path(*next);
    NextCursorPath cursor;
    // The last piece is moved out before pop_back removes it; the rest become the leading steps.
    // The pieces page and next give one leading step, page, and the last step next.
    cursor.last = std::move(path.back());
    path.pop_back();
    cursor.leading = std::move(path);
    pagination.next_cursor = std::move(cursor);
  } else {
    pagination.first_page = departs(inputs.departures, base::Departure::kOffsetPagerFirstPageDeclared)
                                ? first_page_number(inputs.document, operation, wire_name)
                                : "1";
  }
  // Written as `i + 1 < size` so that the last step is left for `results_field`; a single step
  // leaves `results_leading` empty.
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    pagination.results_leading.push_back(naming::field_identifier(steps[i]));
  }
  pagination.results_field = naming::field_identifier(steps.back());
  pagination.parameter = carrier->python_name;
  pagination.item_type = std::move(item_type);
  pagination.beyond_reference = beyond_reference;
  return pagination;
}

}  // namespace tolvane::ir
