// The refusals on the loaded document that need no lowering.
#include "document_refusals/loaded/loaded_document_refusals.h"

#include <string>

#include "base/departure.h"
#include "document_refusals/shared/refusal_messages.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"

namespace tolvane::document_refusals {

namespace {

// Drops the leading word of a field expression, since the evidence writes "$response." itself:
// "$response.next" gives "next". A text without a dot comes back whole.
std::string after_first_dot(const std::string& text) {
  const std::size_t dot = text.find('.');
  return dot == std::string::npos ? text : text.substr(dot + 1);
}

// The component name of the nullable schema that the operation's 200 JSON response refers to, if any.
std::optional<std::string> nullable_response_component(const openapi::OpenApi& document,
                                                       const openapi::Operation& operation) {
  // Only a response under the key "200" with the media type "application/json" is looked at; an
  // operation that has just "default" or "2XX" gives no component.
  const openapi::Response* ok = operation.responses.get(std::string("200"));
  if (ok == nullptr) return std::nullopt;
  const openapi::MediaTypeDecl* json = ok->content.get(std::string("application/json"));
  if (json == nullptr || !json->schema || !json->schema->reference) return std::nullopt;
  const std::string& reference = *json->schema->reference;
  // An inline schema has already been passed over, and a reference to anywhere but the component
  // schemas is passed over here, so the rest of the text can serve as the component name.
  if (!reference.starts_with(openapi::kComponentSchemasPrefix)) return std::nullopt;
  std::string name = reference.substr(openapi::kComponentSchemasPrefix.size());
  const openapi::Schema* component = openapi::find_component_schema(document.components.schemas, name);
  if (component == nullptr || component->nullable != true) return std::nullopt;
  return name;
}

}  // namespace

// Stops at the first match in document order, so one run reports one operation even when several
// would be refused.
Refused check_paginated_nullable_response(const openapi::OpenApi& document) {
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      const auto& declared = operation->pagination.pick();
      if (!declared) continue;
      const auto* contract = std::get_if<openapi::Pagination>(&*declared);
      if (contract == nullptr) continue;
      // The cursor field wins over the results field; a contract with neither reads nothing from
      // the response that the evidence could name.
      const std::optional<std::string>& field = contract->next_cursor ? contract->next_cursor : contract->results;
      if (!field) continue;
      const std::optional<std::string> component = nullable_response_component(document, *operation);
      if (!component) continue;
      std::string evidence(method);
      // With method GET, path /pets, cursor "$response.next" and component PetPage the evidence
      // reads "GET /pets pagination reads $response.next off nullable PetPage".
      evidence.append(" ").append(path_key).append(" pagination reads $response.").append(after_first_dot(*field));
      evidence.append(" off nullable ").append(*component);
      return RefusalFinding(DocumentRefusal::kPaginatedNullableResponse, evidence);
    }
  }
  return std::nullopt;
}

Refused check_head_request_body(const openapi::OpenApi& document, const base::DepartureOptions& departures) {
  if (departs(departures, base::Departure::kVornOnlyRefusalsLifted)) return std::nullopt;
  for (const auto& [path_key, item] : document.paths) {
    if (!item.head || item.head->ignore.flag() || !item.head->request_body) continue;
    return RefusalFinding(DocumentRefusal::kHeadRequestBody, "HEAD " + path_key,
                          "remove the request body, or make the operation another method");
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
