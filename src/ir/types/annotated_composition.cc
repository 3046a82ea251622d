// allOf members that annotate one inline composition.
#include "ir/types/annotated_composition.h"

#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// The allOf itself adds nothing a value must satisfy beside its members.
bool wraps_only(const Schema& schema) {
  // Description and nullable are not tested here because annotated_composition carries both over
  // to its result. A keyword that is tested would be lost, since the result starts as a copy of
  // the member and takes nothing else from the allOf.
  return !schema.reference && !has_properties(schema) && !schema.properties.declared &&
         !schema.additional_properties && !schema.items && !schema.one_of && !schema.any_of &&
         !schema.enum_values && !schema.const_value && !schema.discriminator && !required_non_empty(schema) &&
         openapi::type_absent_or_only_null(schema);
}

// An inline oneOf or anyOf with nothing else that shapes an object.
bool bare_composition(const Schema& member) {
  return (member.one_of || member.any_of) && !member.reference && !member.all_of && !has_properties(member) &&
         !member.properties.declared && !member.additional_properties && !member.items &&
         !required_non_empty(member) && openapi::type_absent_or_only_null(member);
}

}  // namespace

std::optional<Schema> annotated_composition(const Schema& schema) {
  // A single member has no annotation beside it, so at least two are needed.
  if (!schema.all_of || schema.all_of->size() < 2 || !wraps_only(schema)) return std::nullopt;
  const Schema* composition = nullptr;
  const Schema* described = nullptr;
  bool nullable = schema.nullable.value_or(false);
  for (const Schema& member : *schema.all_of) {
    if (bare_composition(member)) {
      // A value would have to satisfy both compositions at once, which a copy of one cannot say.
      if (composition != nullptr) return std::nullopt;
      composition = &member;
      continue;
    }
    // A member that only lists required names still narrows the payload, so it ends the match too.
    if (!openapi::constrains_nothing(member) || required_non_empty(member)) return std::nullopt;
    if (described == nullptr && member.description) described = &member;
    nullable = nullable || member.nullable.value_or(false);
  }
  if (composition == nullptr) return std::nullopt;
  // Copied so the input stays as it was. The copy's own description survives only if neither the
  // allOf nor an annotating member has one.
  Schema read = *composition;
  if (schema.description) {
    read.description = schema.description;
  } else if (described != nullptr) {
    read.description = described->description;
  }
  // Null marks are only added: without one, the composition's own nullable value stays.
  if (nullable) read.nullable = true;
  return read;
}

}  // namespace tolvane::ir
