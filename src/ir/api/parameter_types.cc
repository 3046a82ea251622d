// The types of path, query and header parameters.
#include "ir/api/parameter_types.h"

#include <vector>

#include "ir/types/all_of_lowering.h"
#include "ir/types/docstrings.h"
#include "ir/types/enum_members.h"
#include "ir/types/inline_schema.h"
#include "ir/types/lowering_state.h"
#include "ir/types/model_fields.h"
#include "ir/types/nullable_schema_type.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_dedup.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_variants.h"
#include "naming/identifiers.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

using openapi::Schema;

// Turns a parameter's schema into a TypeRef and appends to the context the enums, aliases and
// models that the type names. lower_parameter_type tries the shapes in a fixed order: reference,
// string enum, oneOf/anyOf, array of inline enum, array of inline union, object model, and last
// the plain schema lowering. Unions go to lower_parameter_union, which sets null members aside,
// gives a sole remaining member to lower_single_member and passes several one by one to
// lower_member_of_several. A nested union inside a sole member leads back into
// lower_parameter_type.
bool is_ascii_word_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// An object with additionalProperties and no named properties, such as `{type: object,
// additionalProperties: {type: string}}`. One declared property is enough to make it something
// else.
bool is_member_map(const Schema& member) {
  const auto type = openapi::first_non_null_type(member);
  const bool object_like = openapi::type_absent_or_only_null(member) || type == "object";
  return object_like && !has_properties(member) && additional_given_not_false(member);
}

// An Any stays Any when the union admits null.
TypeRef optional_unless_any(TypeRef type, bool admits_null) {
  if (!admits_null) return type;
  return make_optional(std::move(type));
}

TypeRef lower_single_member(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                            std::string_view type_name, const Schema& member) {
  // With one member left no alias is defined, so the enum takes the name the union would have had.
  if (auto values = openapi::string_enum_values(member)) {
    context.definitions.emplace_back(
        enum_members(member, type_name, *values, std::nullopt, context.departures, &memo_of(context)));
    return TypeRef::named(std::string(type_name));
  }
  if (member.reference) return TypeRef::named(openapi::schema_ref_type_name(*member.reference));
  if (member.one_of || member.any_of) {
    // The nested union is named afresh from prefix and name, not from `type_name`, so a caller
    // that passes a different `type_name` will not find it on the nested definition.
    TypeRef inner = lower_parameter_type(context, prefix, name, member);
    return openapi::schema_is_nullable(member) ? make_optional(std::move(inner)) : inner;
  }
  if (constrains_nothing(member)) return TypeRef::primitive(PrimitiveKind::Any);
  if (is_member_map(member)) return lower_map_value(member);
  return lower_optional_via_refs(context.component_schemas, member, nullable_chains(context));
}

TypeRef lower_member_of_several(OperationLoweringContext& context, std::string_view type_name, std::size_t position,
                                const Schema& member, std::span<const Schema> non_null) {
  // A referenced member already has its component's name, so an enum definition is created for an
  // inline member only.
  if (!member.reference) {
    if (auto values = openapi::string_enum_values(member)) {
      const std::string variant = union_variant_name(type_name, position, member.properties.values, non_null,
                                                            context.merge_memo.get());
      context.definitions.emplace_back(
          enum_members(member, variant, *values, docstring_text(member.description), context.departures,
                       &memo_of(context)));
      return TypeRef::named(variant);
    }
  }
  if (openapi::first_non_null_type(member) == "array" && member.items) {
    const Schema& items = *member.items;
    if (!items.reference) {
      if (auto values = openapi::string_enum_values(items)) {
        const std::string variant = union_variant_name(type_name, position, member.properties.values, non_null,
                                                            context.merge_memo.get());
        // The enum describes the items and not the member, so it gets the variant's name with
        // `Item` added, and the member becomes a list of it.
        const std::string item_name = variant + "Item";
        context.definitions.emplace_back(
            enum_members(items, item_name, *values, docstring_text(items.description), context.departures,
                         &memo_of(context)));
        return TypeRef::list(TypeRef::named(item_name));
      }
    }
    if (context.component_schemas != nullptr) {
      if (auto found = all_of_ref_with_description(items)) {
        if (const Schema* component = openapi::component_by_last_segment(context.component_schemas, found->reference)) {
          const std::string variant = union_variant_name(type_name, position, member.properties.values, non_null,
                                                            context.merge_memo.get());
          // The component is lowered from a copy under the item's own name. When no type comes
          // back, the member falls through to the plain lowering at the end.
          if (auto type = lower_scoped_schema(context, variant + "Item", Schema(*component))) {
            return TypeRef::list(std::move(*type));
          }
        }
      }
    }
  }
  return lower_schema_type(member);
}

}  // namespace

std::string prefixed_pascal_name(std::string_view prefix, std::string_view name) {
  std::size_t start = 0;
  // A name made of symbols only stops at its end, and pascal_case then receives an empty text.
  while (start < name.size() && !is_ascii_word_char(static_cast<unsigned char>(name[start]))) {
    // A whole UTF-8 character is dropped at a time: its continuation bytes are no word characters either.
    ++start;
  }
  return std::string(prefix) + naming::pascal_case(name.substr(start));
}

TypeRef lower_parameter_union(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                              std::string_view type_name, const Schema& parent, std::span<const Schema> members) {
  std::vector<Schema> non_null;
  bool null_member = false;
  for (const Schema& member : members) {
    if (openapi::is_null_typed(member)) {
      null_member = true;
    } else {
      non_null.push_back(member);
    }
  }
  // Null may be declared by the parent's `nullable` or by a null member; either one makes the
  // result optional.
  const bool admits_null = parent.nullable.value_or(false) || null_member;
  if (non_null.size() == 1) {
    return optional_unless_any(lower_single_member(context, prefix, name, type_name, non_null.front()), admits_null);
  }
  std::vector<TypeRef> types;
  for (std::size_t i = 0; i < non_null.size(); ++i) {
    // Positions count the non-null members only: in [null, enum, integer] the enum has position 0.
    // Changing how nulls are filtered would therefore rename variants.
    types.push_back(lower_member_of_several(context, type_name, i, non_null[i], non_null));
  }
  // Members are compared after lowering, so two that both become the same type leave one, and that
  // type is returned without an alias. Definitions the members have already appended stay in the
  // context.
  std::vector<TypeRef> distinct = dedup_types(std::move(types));
  if (distinct.size() == 1) return optional_unless_any(std::move(distinct.front()), admits_null);
  context.definitions.emplace_back(Alias{std::string(type_name), naming::snake_name(type_name),
                                         docstring_text(parent.description), TypeRef::union_of(std::move(distinct))});
  TypeRef named = TypeRef::named(std::string(type_name));
  // The alias itself holds no null; it is added around the name where the type is used.
  return admits_null ? make_optional(std::move(named)) : named;
}

TypeRef lower_parameter_type(OperationLoweringContext& context, std::string_view prefix, std::string_view name,
                             const Schema& schema) {
  if (schema.reference) {
    TypeRef type = lower_schema_type(schema);
    return openapi::schema_is_nullable(schema) ? make_optional(std::move(type)) : type;
  }
  const std::string type_name = prefixed_pascal_name(prefix, name);
  if (auto values = openapi::string_enum_values(schema)) {
    Schema copy = schema;
    // The varnames are cleared on a copy, so enum_members does not see them and the document's
    // schema keeps them.
    copy.enum_varnames = std::nullopt;
    context.definitions.emplace_back(
        enum_members(copy, type_name, *values, docstring_text(schema.description), context.departures,
                     &memo_of(context)));
    return TypeRef::named(type_name);
  }
  if (const std::vector<Schema>* members = one_of_else_any_of(schema)) {
    return lower_parameter_union(context, prefix, name, type_name, schema, *members);
  }
  if (auto type = lower_array_of_inline_enum(context, type_name, schema)) return *type;
  if (schema.items && !schema.items->reference) {
    const Schema& items = *schema.items;
    if (const std::vector<Schema>* members = one_of_else_any_of(items)) {
      std::size_t non_null = 0;
      for (const Schema& member : *members) non_null += openapi::is_null_typed(member) ? 0 : 1;
      // Items of [string, null] count one non-null member and go on to the plain lowering below;
      // [string, integer, null] counts two and becomes a named item union.
      if (non_null >= 2) {
        TypeRef item = lower_parameter_union(context, prefix, name, type_name + "Item", items, *members);
        // lower_parameter_union may already have made the type optional. That layer is taken off
        // here and put back by the next line when the items admit null, so it is not doubled.
        if (auto* optional = item.get_if<OptionalType>()) item = TypeRef(*optional->inner);
        if (items.nullable.value_or(false) || has_null_variant(*members)) item = make_optional(std::move(item));
        return TypeRef::list(std::move(item));
      }
    }
  }
  const bool object = (!schema.ty && (has_properties(schema) || schema.additional_properties)) ||
                      openapi::first_non_null_type(schema) == "object";
  // An object that is no object model, such as an open map, gets no definition here and is lowered
  // as a plain schema.
  if (object && openapi::schema_is_object_model(schema)) {
    lower_inline_object_documented(context, type_name, schema);
    return TypeRef::named(type_name);
  }
  return lower_schema_type(schema);
}

}  // namespace tolvane::ir
