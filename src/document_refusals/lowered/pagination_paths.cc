// Pagination contracts whose paths name nothing.
#include "document_refusals/lowered/pagination_paths.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/departure.h"
#include "ir/api/success_responses.h"
#include "ir/api/written_operations.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::document_refusals {

namespace {

// The part of a runtime expression after its first ".", the whole text without one (as the pager reads it).
std::string_view after_first_dot(std::string_view expression) {
  const std::size_t dot = expression.find('.');
  return dot == std::string_view::npos ? expression : expression.substr(dot + 1);
}

// A schema and how a message names it.
struct Looked {
  const openapi::Schema* schema;
  std::string name;
};

// The component a schema refers to, or the schema itself.
Looked resolved(const openapi::OpenApi& document, const openapi::Schema& schema, std::string name) {
  if (schema.reference) {
    if (const openapi::Schema* component =
            openapi::component_by_last_segment(&document.components.schemas, *schema.reference)) {
      return {component, "`" + *schema.reference + "`"};
    }
  }
  return {&schema, std::move(name)};
}

// Whether the schema may have properties that its own `properties` do not list: a composition, or a reference
// that was not resolved to a component here. Such schemas are not looked into.
bool open_to_more(const openapi::Schema& schema) {
  return schema.all_of || schema.one_of || schema.any_of || schema.reference;
}

class Check {
 public:
  Check(const openapi::OpenApi& document, const ir::Endpoint& endpoint, std::string_view extension)
      : document_(document),
        label_("the operation " + std::string(endpoint.request_method) + " " + endpoint.path + "'s " +
               std::string(extension)) {}

  std::string refusal(std::string_view field, std::string_view path, const std::string& why) const {
    return label_ + " `" + std::string(field) + ": " + std::string(path) + "` " + why;
  }

  // The `results` path through the response schema, for a contract that gave no pager: the whole text as one key
  // where the response has it, else (when `walk`) each dotted step; a refusal text when it names no array property,
  // or when the array's items got no type the pager could name.
  std::optional<std::string> results(const Looked& response, std::string_view expression, bool walk,
                                     bool complete) const {
    const std::string_view path = after_first_dot(expression);
    const std::string_view ask = "; name the array property of the response that holds the page's items";
    if (path.empty()) {
      return refusal("results", expression,
                     "names no property: the path after `$response.` is empty" + std::string(ask));
    }
    const bool whole = !walk || response.schema->properties.values.get(path) != nullptr;
    Looked at = response;
    const openapi::Schema* property = nullptr;
    std::string_view step;
    std::size_t start = 0;
    while (true) {
      const std::size_t dot = whole ? std::string_view::npos : path.find('.', start);
      step = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
      if (step.empty()) return refusal("results", expression, "has an empty step" + std::string(ask));
      if (open_to_more(*at.schema)) return std::nullopt;
      property = at.schema->properties.values.get(step);
      if (property == nullptr) {
        return refusal("results", expression, "names no property of " + at.name + std::string(ask));
      }
      if (dot == std::string_view::npos) break;
      at = resolved(document_, *property, "the schema of `" + std::string(step) + "`");
      start = dot + 1;
    }
    if (!property->items) {
      return refusal("results", expression,
                     "names the property `" + std::string(step) + "` of " + at.name +
                         ", which is no array; name the array property that holds the page's items");
    }
    if (!complete) return std::nullopt;
    return refusal("results", expression,
                   "names an array whose items' schema gives no type the pager can name (an inline object, {}, an "
                   "array or a composition); refer to a component schema for the items");
  }

  // The `next_cursor` path through the response schema; a refusal text when a step names nothing.
  std::optional<std::string> walk(const Looked& response, std::string_view expression) const {
    const std::string_view path = after_first_dot(expression);
    Looked at = response;
    std::size_t start = 0;
    while (true) {
      const std::size_t dot = path.find('.', start);
      const std::string_view step = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
      if (step.empty()) {
        return refusal("next_cursor", expression,
                       path.empty() ? "names no property: the path after `$response.` is empty; name the property "
                                      "of the response that holds the next cursor"
                                    : "has an empty step; name each property on the way to the next cursor");
      }
      if (open_to_more(*at.schema)) return std::nullopt;
      const openapi::Schema* property = at.schema->properties.values.get(step);
      if (property == nullptr) {
        const std::optional<std::string_view> type = openapi::first_non_null_type(*at.schema);
        if (!type || *type == "object") {
          if (at.schema->properties.values.empty()) return std::nullopt;  // any object: nothing to look up
        }
        return refusal("next_cursor", expression,
                       "names no property: `" + std::string(step) + "` is not a property of " + at.name +
                           (type && *type != "object" ? " (a " + std::string(*type) + ")" : "") +
                           "; name the property of the response that holds the next cursor");
      }
      if (dot == std::string_view::npos) return std::nullopt;
      at = resolved(document_, *property, "the schema of `" + std::string(step) + "`");
      start = dot + 1;
    }
  }

 private:
  const openapi::OpenApi& document_;
  std::string label_;
};

std::optional<std::string> check_operation(const openapi::OpenApi& document, const openapi::Operation& operation,
                                           const ir::Endpoint& endpoint, bool walk_results) {
  const auto& declared = operation.pagination.pick();
  if (!declared) return std::nullopt;
  const auto* contract = std::get_if<openapi::Pagination>(&*declared);
  if (contract == nullptr) return std::nullopt;
  const Check check(document, endpoint,
                    operation.pagination.tolvane ? "x-tolvane-pagination" : "x-vorn-pagination");
  const std::string label = "the operation " + std::string(endpoint.request_method) + " " + endpoint.path;

  // What carries the cursor or the page number: a query parameter of the operation.
  const bool cursor_form = contract->cursor.has_value();
  const std::optional<std::string>& request_field = cursor_form ? contract->cursor : contract->offset;
  if (!request_field) {
    return label + "'s pagination has neither a `cursor` nor an `offset`, so it gets no pager; add the query "
                   "parameter that carries the cursor (`cursor: $request.<parameter>`) or the page number "
                   "(`offset: $request.<parameter>`)";
  }
  const std::string_view field = cursor_form ? "cursor" : "offset";
  const std::string_view wire = after_first_dot(*request_field);
  bool carried = false;
  std::string names;
  for (const ir::QueryParameter& parameter : endpoint.query_parameters) {
    if (parameter.name == wire) carried = true;
    names += (names.empty() ? "`" : ", `") + parameter.name + "`";
  }
  if (!carried) {
    return check.refusal(field, *request_field,
                         "names no query parameter of the operation (" +
                             (names.empty() ? std::string("it has none") : "it has " + names) +
                             "); name the query parameter that carries the " +
                             (cursor_form ? "cursor" : "page number"));
  }

  // Where the items and the next cursor are: the success response's schema.
  const openapi::Schema* body = ir::success_response_schema(operation);
  if (body == nullptr) {
    return label + "'s pagination looks its `results` up in the success response, which has no JSON schema; "
                   "describe the response body, or remove the pagination";
  }
  // A reference that resolves to nothing is said by its own warning, which names the pager lost with it.
  if (body->unresolved_reference) return std::nullopt;
  const Looked response = resolved(document, *body, "the success response's schema");
  if (!contract->results) {
    return label + "'s pagination has no `results`, so it gets no pager; add `results: $response.<property>`, the "
                   "array property of the response that holds the page's items";
  }
  if (!endpoint.pagination && !open_to_more(*response.schema)) {
    // A cursor contract without its next cursor is said below, by what it lacks.
    const bool complete = !cursor_form || contract->next_cursor.has_value();
    if (std::optional<std::string> found = check.results(response, *contract->results, walk_results, complete)) {
      return found;
    }
  }
  if (!cursor_form) return std::nullopt;
  if (!contract->next_cursor) {
    return label + "'s pagination has a `cursor` but no `next_cursor`, so it gets no pager; add `next_cursor: "
                   "$response.<property>`, the property of the response that holds the next page's cursor";
  }
  if (!endpoint.pagination) return std::nullopt;
  return check.walk(response, *contract->next_cursor);
}

}  // namespace

Refused check_pagination_paths(const openapi::OpenApi& document, const ir::LoweredApi& api) {
  if (api.options.layout == settings::Layout::Flat) return std::nullopt;
  for (const auto& [place, operation, endpoint] : ir::written_operations(document, api)) {
    if (std::optional<std::string> found = check_operation(
            document, *operation, *endpoint,
            departs(api.options.departures, base::Departure::kPaginationResultsPathWalked))) {
      return RefusalFinding(std::move(*found));
    }
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
