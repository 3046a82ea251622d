// allOf members that agree on a value that is not an object.
#include "ir/types/all_of_value.h"

#include "ir/types/schema_access.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_helpers.h"
#include "openapi/query/schema_predicates.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// References and allOf wrappers deeper than this are not followed: such a chain is taken for an object.
constexpr unsigned kMaxDepth = 16;

bool is_scalar_word(std::string_view word) {
  return word == "string" || word == "integer" || word == "number" || word == "boolean";
}

// Nothing in the schema makes it an object or a composition of its own.
bool says_no_object(const Schema& schema) {
  return !has_properties(schema) && !schema.properties.declared && !schema.additional_properties &&
         !first_type_is(schema, "object") && !schema.discriminator;
}

bool all_of_holds_value(const Schema& schema, const ComponentSchemas& components, unsigned depth);

// A component that lowers to no model: a scalar or array type, a string enum, a union of members that are
// no inline objects, or a reference or allOf that comes to one of those.
bool component_holds_value(const Schema& component, const ComponentSchemas& components, unsigned depth) {
  if (depth > kMaxDepth || !says_no_object(component)) return false;
  if (component.reference) {
    const Schema* target = schema_by_ref_name(&components, *component.reference);
    return target != nullptr && component_holds_value(*target, components, depth + 1);
  }
  if (openapi::string_enum_values(component)) return true;
  if (const std::vector<Schema>* members = one_of_else_any_of(component)) {
    for (const Schema& member : *members) {
      if (!member.reference && (has_properties(member) || member.all_of)) return false;
    }
    return !component.all_of;
  }
  if (component.all_of) return all_of_holds_value(component, components, depth + 1);
  return openapi::first_non_null_type(component).has_value();
}

// What an allOf's members say about its value.
struct ValueMembers {
  const Schema* referenced = nullptr;  // the first member that refers to a component holding a value
  const Schema* typed = nullptr;       // the first inline member with a type
  bool every_type_nullable = true;     // each inline member with a type admits null
};

std::optional<ValueMembers> value_members(const Schema& schema, const ComponentSchemas& components,
                                          unsigned depth) {
  if (!schema.all_of || schema.reference || !says_no_object(schema) || has_composition(schema) || schema.items) {
    return std::nullopt;
  }
  ValueMembers found;
  for (const Schema& member : *schema.all_of) {
    if (member.reference) {
      const Schema* component = schema_by_ref_name(&components, *member.reference);
      if (component == nullptr || !component_holds_value(*component, components, depth + 1)) return std::nullopt;
      if (found.referenced == nullptr) found.referenced = &member;
      continue;
    }
    if (!says_no_object(member) || member.all_of || has_composition(member)) return std::nullopt;
    if (!openapi::first_non_null_type(member)) continue;
    if (found.typed == nullptr) found.typed = &member;
    found.every_type_nullable = found.every_type_nullable && openapi::schema_is_nullable(member);
  }
  return found;
}

bool all_of_holds_value(const Schema& schema, const ComponentSchemas& components, unsigned depth) {
  const std::optional<ValueMembers> found = value_members(schema, components, depth);
  return found && (found->referenced != nullptr || found->typed != nullptr);
}

}  // namespace

std::optional<TypeRef> all_of_value_type(const Schema& schema, const ComponentSchemas& components) {
  const std::optional<ValueMembers> found = value_members(schema, components, 0);
  if (!found) return std::nullopt;
  const bool nullable = openapi::schema_is_nullable(schema);
  if (found->referenced != nullptr) {
    TypeRef named = TypeRef::named(openapi::schema_ref_type_name(*found->referenced->reference));
    return nullable ? make_optional(std::move(named)) : named;
  }
  // Only a scalar member stands for the value here: an inline array's items may need types of their own.
  if (found->typed == nullptr || !is_scalar_word(*openapi::first_non_null_type(*found->typed))) return std::nullopt;
  TypeRef type = lower_schema_type(*found->typed);
  return nullable || found->every_type_nullable ? make_optional(std::move(type)) : type;
}

}  // namespace tolvane::ir
