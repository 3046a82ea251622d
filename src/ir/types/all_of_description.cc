// The docstring a bare allOf takes from its members when it gives none itself.
#include "ir/types/all_of_description.h"

#include <vector>

#include "ir/types/docstrings.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_shapes.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// A member that gives the model: a reference, an object, or one that declares `properties`.
bool is_model_like(const Schema& member) {
  return member.reference || is_object_schema(member) || member.properties.declared;
}

}  // namespace

std::optional<std::string> all_of_description(const std::optional<std::string>& given, const Schema& schema,
                                              const ComponentSchemas& component_schemas) {
  if (given) return given;
  // Only a bare allOf borrows a docstring; properties or additionalProperties of its own end the
  // search here.
  if (has_properties(schema) || schema.additional_properties || !schema.all_of) return std::nullopt;
  std::vector<const Schema*> members;
  for (const Schema& member : *schema.all_of) {
    if (!is_blank_schema(member)) members.push_back(&member);
  }
  const Schema* model_like = nullptr;
  for (const Schema* member : members) {
    if (!is_model_like(*member)) continue;
    // Two members that could each give the model leave no single source for the text, so neither
    // description is taken.
    if (model_like != nullptr) return std::nullopt;
    model_like = member;
  }
  if (model_like == nullptr) return std::nullopt;
  std::optional<std::string> fallback;
  if (!model_like->reference) {
    fallback = model_like->description;
  } else {
    const Schema* component = openapi::component_by_last_segment(&component_schemas, *model_like->reference);
    // A reference that cannot be resolved ends the search, even if a sibling member carries a
    // description.
    if (component == nullptr) return std::nullopt;
    fallback = component->description;
  }
  // Walks backwards so that the last describing member wins, and any such member wins over the
  // model's own text. With a reference followed by members described "A" and "B", the result is
  // "B"; the component's description serves only when no such member has one.
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    const Schema& member = **it;
    if (!member.reference && !is_model_like(member) && member.description) return docstring_text(member.description);
  }
  return docstring_text(fallback);
}

}  // namespace tolvane::ir
