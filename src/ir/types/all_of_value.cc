// allOf members that agree on a value that is not an object.
#include "ir/types/all_of_value.h"

#include <unordered_map>

#include "ir/types/lowering_state.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_ref.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/ref_chain_nullness.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// References and allOf wrappers deeper than this are not followed: such a chain is taken for an object.
constexpr unsigned kMaxDepth = 16;

// Nothing in the schema makes it an object or a composition of its own.
bool says_no_object(const Schema& schema) {
  return !has_properties(schema) && !schema.properties.declared && !schema.additional_properties &&
         !first_type_is(schema, "object") && !schema.discriminator;
}

// One question's answers per component, so that components named by many members are walked once; a
// component met again while its own answer is pending (a cycle) holds no value. With them the lowering's memo of
// reference chains, where it has one.
struct Answers {
  std::unordered_map<const Schema*, bool> held;
  openapi::RefChainMemo* chains = nullptr;
};

bool all_of_holds_value(const Schema& schema, const ComponentSchemas& components, unsigned depth, Answers& answers);

bool walk_component(const Schema& component, const ComponentSchemas& components, unsigned depth, Answers& answers);

// A component that lowers to no model: a scalar or array type, a string enum, a union of members that are
// no inline objects, or a reference or allOf that comes to one of those.
bool component_holds_value(const Schema& component, const ComponentSchemas& components, unsigned depth,
                           Answers& answers) {
  if (depth > kMaxDepth) return false;
  const auto [known, inserted] = answers.held.try_emplace(&component, false);
  if (!inserted) return known->second;
  const bool holds = walk_component(component, components, depth, answers);
  answers.held[&component] = holds;
  return holds;
}

bool walk_component(const Schema& component, const ComponentSchemas& components, unsigned depth, Answers& answers) {
  if (!says_no_object(component)) return false;
  if (component.reference) {
    const Schema* target = openapi::component_by_last_segment(&components, *component.reference);
    return target != nullptr && component_holds_value(*target, components, depth + 1, answers);
  }
  if (openapi::string_enum_values(component)) return true;
  if (const std::vector<Schema>* members = one_of_else_any_of(component)) {
    for (const Schema& member : *members) {
      if (!member.reference && (has_properties(member) || member.all_of)) return false;
    }
    return !component.all_of;
  }
  if (component.all_of) return all_of_holds_value(component, components, depth + 1, answers);
  return openapi::first_non_null_type(component).has_value();
}

// A member that says what its values are: a type, enum values or a constant.
bool names_values(const Schema& member) {
  return openapi::first_non_null_type(member) || member.enum_values || member.const_value;
}

// A type that a plain type expression gives in full: a scalar, values without a type (typed by the values), or an
// array of references or scalars. The items of another inline array may need types of their own.
bool plain_value_type(const Schema& member) {
  const std::optional<std::string_view> word = openapi::first_non_null_type(member);
  if (!word) return !member.ty;
  if (openapi::is_primitive_type_word(*word)) return true;
  if (*word != "array" || !member.items) return false;
  const Schema& items = *member.items;
  if (items.reference) return true;
  const std::optional<std::string_view> item_word = openapi::first_non_null_type(items);
  return item_word && openapi::is_primitive_type_word(*item_word) && !items.all_of && !has_composition(items);
}

// What an allOf's members say about its value. With neither a referenced nor a typed member, the members only
// describe, and any value fits.
struct ValueMembers {
  const Schema* referenced = nullptr;  // the first member that refers to a component holding a value
  const Schema* typed = nullptr;       // the first inline member that names its values
  bool admits_null = false;            // the allOf or one of its inline members admits null
};

// Whether the members agree on a value that is no object, and what they say of it; nested inline allOf members
// count with their own members.
bool gather_value_members(const Schema& schema, const ComponentSchemas& components, unsigned depth, Answers& answers,
                          ValueMembers& found) {
  if (depth > kMaxDepth || !schema.all_of || schema.reference || !says_no_object(schema) ||
      has_composition(schema) || schema.items || required_non_empty(schema)) {
    return false;
  }
  found.admits_null = found.admits_null || openapi::schema_is_nullable(schema);
  for (const Schema& member : *schema.all_of) {
    if (member.reference) {
      const Schema* component = openapi::component_by_last_segment(&components, *member.reference);
      if (component == nullptr || !component_holds_value(*component, components, depth + 1, answers)) return false;
      if (found.referenced == nullptr) found.referenced = &member;
      found.admits_null = found.admits_null || openapi::schema_is_nullable(member) ||
                          ref_chain_is_nullable(member, components, answers.chains);
      continue;
    }
    if (member.all_of) {
      if (!gather_value_members(member, components, depth + 1, answers, found)) return false;
      continue;
    }
    // Required names bind objects only, so beside a value they ask nothing.
    if (!says_no_object(member) || has_composition(member)) return false;
    found.admits_null = found.admits_null || openapi::schema_is_nullable(member);
    if (found.typed == nullptr && names_values(member)) found.typed = &member;
  }
  return found.referenced != nullptr || found.typed == nullptr || plain_value_type(*found.typed);
}

std::optional<ValueMembers> value_members(const Schema& schema, const ComponentSchemas& components, unsigned depth,
                                          Answers& answers) {
  ValueMembers found;
  if (!gather_value_members(schema, components, depth, answers, found)) return std::nullopt;
  return found;
}

bool all_of_holds_value(const Schema& schema, const ComponentSchemas& components, unsigned depth, Answers& answers) {
  return value_members(schema, components, depth, answers).has_value();
}

}  // namespace

std::optional<TypeRef> all_of_value_type(const Schema& schema, const ComponentSchemas& components,
                                         openapi::RefChainMemo* chains) {
  if (!schema.all_of) return std::nullopt;
  Answers answers{{}, chains};
  const std::optional<ValueMembers> found = value_members(schema, components, 0, answers);
  if (!found) return std::nullopt;
  TypeRef type = TypeRef::primitive(PrimitiveKind::Any);
  if (found->referenced != nullptr) {
    type = TypeRef::named(openapi::schema_ref_type_name(*found->referenced->reference));
  } else if (found->typed != nullptr) {
    type = lower_schema_type(*found->typed);
  }
  // A payload may hold null where any member allows it: the looser reading parses every payload of the stricter.
  return found->admits_null ? make_optional(std::move(type)) : type;
}

}  // namespace tolvane::ir
