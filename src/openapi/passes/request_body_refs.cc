// Request bodies given as references to component request bodies, and request-body schemas that are only a
// one-member union.
#include "openapi/passes/request_body_refs.h"

#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

namespace {

// The sole member of a one-member oneOf, else of a one-member anyOf.
const Schema* sole_union_member(const Schema& schema) {
  if (schema.one_of && schema.one_of->size() == 1) return &schema.one_of->front();
  if (schema.any_of && schema.any_of->size() == 1) return &schema.any_of->front();
  return nullptr;
}

bool is_bare_union(const Schema& schema) {
  return !schema.reference && !schema.all_of && !schema.ty && !schema.properties.declared &&
         !schema.additional_properties && !schema.items && !schema.enum_values && !schema.const_value &&
         !schema.discriminator;
}

void unwrap_sole_member(Schema& schema) {
  const Schema* member = sole_union_member(schema);
  if (member == nullptr || !is_bare_union(schema)) return;
  Schema unwrapped = *member;
  schema = std::move(unwrapped);
}

}  // namespace

void inline_request_body_refs(OpenApi& document) {
  const auto snapshot = document.components.request_bodies;
  for (auto& [path, item] : document.paths) {
    for (auto& [method, operation] : ir::path_item_operations(item)) {
      std::optional<RequestBody>& body = operation->request_body;
      if (!body) continue;
      if (body->reference) {
        if (const std::optional<std::string_view> name =
                rest_after_prefix(*body->reference, kComponentRequestBodiesPrefix)) {
          if (const RequestBody* component = snapshot.get(*name)) {
            body = *component;
            body->from_component = true;
          }
        }
      }
      for (auto& [media_type, declaration] : body->content) {
        if (declaration.schema) unwrap_sole_member(*declaration.schema);
      }
    }
  }
}

}  // namespace tolvane::openapi
