// TEMPORARY until the shared schema walker lands: the schema places of a document and the subschema walk.
#pragma once

#include <string>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::refs {

// Visits direct children only; a visitor that wants the whole tree calls this again on each child.
// S is deduced, so a const schema gives the visitor const children.
template <class S, class F>
void for_each_child(S& schema, F&& visit) {
  for (auto& [name, child] : schema.properties.values) visit(child);
  if (schema.items) visit(*schema.items);
  // The index is tested first because std::get throws when the variant holds another alternative.
  // The box itself may also be null.
  if (schema.additional_properties && schema.additional_properties->index() == openapi::kAdditionalPropertiesSchema) {
    auto& boxed = std::get<openapi::kAdditionalPropertiesSchema>(*schema.additional_properties);
    if (boxed) visit(*boxed);
  }
  // The loop runs over pointers to the three lists, so none is copied; an absent list and an empty
  // one both give no visits.
  for (auto* list : {&schema.one_of, &schema.any_of, &schema.all_of}) {
    if (*list) {
      for (auto& member : **list) visit(member);
    }
  }
}

template <class F>
void for_each_operation(openapi::PathItem& item, F&& visit) {
  // The first dereference reaches the item's field, the second the operation it holds.
  for (auto* operation : {&item.get, &item.post, &item.put, &item.delete_, &item.patch, &item.head}) {
    if (*operation) visit(**operation);
  }
}

// Takes the visitor by lvalue reference, as the parameter walk does, so one visitor object serves
// the whole walk and the state it gathers is kept.
template <class F>
void for_each_content_schema(json::OrderedMap<std::string, openapi::MediaTypeDecl>& content, F& visit) {
  for (auto& [media, declaration] : content) {
    if (declaration.schema) visit(*declaration.schema);
  }
}

// A parameter can carry its schema directly or under a media type; both are visited when both are
// present.
template <class F>
void for_each_parameter_schema(openapi::Parameter& parameter, F& visit) {
  if (parameter.schema) visit(*parameter.schema);
  for_each_content_schema(parameter.content, visit);
}

// Parameters of the path itself come first, then for each operation its parameters, request body
// and responses.
template <class F>
void for_each_path_item_schema(openapi::PathItem& item, F&& visit) {
  for (auto& parameter : item.parameters) for_each_parameter_schema(parameter, visit);
  for_each_operation(item, [&](openapi::Operation& operation) {
    for (auto& parameter : operation.parameters) for_each_parameter_schema(parameter, visit);
    if (operation.request_body) for_each_content_schema(operation.request_body->content, visit);
    for (auto& [status, response] : operation.responses) for_each_content_schema(response.content, visit);
  });
}

// The top-level schema of each place (not the schemas below them).
template <class F>
void for_each_schema_place(openapi::OpenApi& document, F&& visit) {
  // Components come before paths. The visitor gets references into the document, so a change it
  // makes to a schema is made in place.
  for (auto& [name, schema] : document.components.schemas) visit(schema);
  for (auto& [name, parameter] : document.components.parameters) for_each_parameter_schema(parameter, visit);
  for (auto& [name, response] : document.components.responses) for_each_content_schema(response.content, visit);
  for (auto& [name, body] : document.components.request_bodies) for_each_content_schema(body.content, visit);
  for (auto& [path, item] : document.paths) for_each_path_item_schema(item, visit);
}

// The names are copies in the map's order, so a caller can keep going through them while it
// changes the map.
inline std::vector<std::string> component_schema_names(const json::OrderedMap<std::string, openapi::Schema>& schemas) {
  std::vector<std::string> names;
  for (const auto& [name, schema] : schemas) names.push_back(name);
  return names;
}

}  // namespace tolvane::refs
