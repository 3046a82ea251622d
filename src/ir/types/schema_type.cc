// The type expression a schema stands for when no named definition is made for it.
#include "ir/types/schema_type.h"

#include <string>

#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/scalar_kind.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

// Lowers a schema to a type expression by testing its features in a fixed order: malformed,
// reference, lone allOf reference, string enum, union, object or map, and last the type word.
// lower_schema_type recurses into map values directly, into union members through
// union_members_with_null and into array items through lower_array_item_type. References become
// names and are not followed, so a component that refers to itself does not recurse without end. A
// nullable scalar comes back without its null; the array item and map value steps add the optional
// themselves. What fits no step becomes Any.
TypeRef any() { return TypeRef::primitive(PrimitiveKind::Any); }
TypeRef str() { return TypeRef::primitive(PrimitiveKind::Str); }

// A value schema that only says "any additional properties".
bool is_additional_true_only(const openapi::Schema& value) {
  return !value.ty && !value.reference && !has_properties(value) && additional_is(value, true) &&
         !value.one_of && !value.any_of && !value.all_of;
}

// An enum or const without a type is typed by its values: a string type would reject the numbers and booleans
// that its payloads hold.
TypeRef enum_only_or_any(const openapi::Schema& schema) {
  std::vector<const json::Value*> values;
  bool has_null = false;
  if (schema.enum_values && !schema.enum_values->empty()) {
    for (const json::Value& value : *schema.enum_values) {
      if (value.is_null()) has_null = true;
      else values.push_back(&value);
    }
  } else if (schema.const_value && !schema.const_value->is_null()) {
    // The const is read only when the enum is absent or empty.
    values.push_back(&*schema.const_value);
  }
  // An enum that holds nothing but null also ends here, as plain Any and not as an optional.
  if (values.empty()) return any();
  auto every = [&](bool (json::Value::*test)() const) {
    for (const json::Value* value : values) {
      if (!(value->*test)()) return false;
    }
    return true;
  };
  TypeRef type = any();
  // The integer test stands before the number test so that [1, 2] becomes Int and not Float. A mix
  // such as ["a", 1] passes none of the tests and stays Any, and [1, null] gives an optional Int.
  if (every(&json::Value::is_text)) type = str();
  else if (every(&json::Value::is_integer)) type = TypeRef::primitive(PrimitiveKind::Int);
  else if (every(&json::Value::is_number)) type = TypeRef::primitive(PrimitiveKind::Float);
  else if (every(&json::Value::is_bool)) type = TypeRef::primitive(PrimitiveKind::Bool);
  return has_null ? make_optional(std::move(type)) : type;
}

TypeRef scalar_type(openapi::ScalarKind kind) {
  using enum openapi::ScalarKind;
  switch (kind) {
    case Text: return str();
    case Date: return TypeRef::primitive(PrimitiveKind::Date);
    case DateTime: return TypeRef::primitive(PrimitiveKind::DateTime);
    case Bytes: return TypeRef::primitive(PrimitiveKind::Bytes);
    case AnyValue: return any();
    case Float: return TypeRef::primitive(PrimitiveKind::Float);
    case Int: return TypeRef::primitive(PrimitiveKind::Int);
    case Int64: return TypeRef::primitive(PrimitiveKind::Int64);
    case Bool: return TypeRef::primitive(PrimitiveKind::Bool);
    case TrueOnly: return TypeRef::primitive(PrimitiveKind::BoolLiteralTrue);
    case FalseOnly: return TypeRef::primitive(PrimitiveKind::BoolLiteralFalse);
  }
  return any();
}

TypeRef by_type_word(const openapi::Schema& schema, std::string_view word) {
  // Without items the default applies, giving a list of Any.
  if (word == "array") return list_of(lower_array_item_type(schema.items.get(), any()));
  const std::optional<openapi::ScalarKind> kind = openapi::scalar_kind(schema, word);
  return kind ? scalar_type(*kind) : any();
}

}  // namespace

std::optional<std::pair<std::vector<TypeRef>, bool>> union_members_with_null(const openapi::Schema& schema) {
  // The oneOf wins when both are given, whereas sole_non_null_variant prefers the anyOf.
  const openapi::Box<std::vector<openapi::Schema>>& members = schema.one_of ? schema.one_of : schema.any_of;
  if (!members) return std::nullopt;
  std::pair<std::vector<TypeRef>, bool> result{{}, false};
  for (const openapi::Schema& member : *members) {
    if (openapi::is_null_typed(member)) {
      result.second = true;
      continue;
    }
    TypeRef type = lower_schema_type(member);
    bool seen = false;
    // The first occurrence is the one kept, so [A, B, A] gives [A, B], where dedup_types would
    // give [B, A].
    for (const TypeRef& kept : result.first) seen = seen || kept == type;
    if (!seen) result.first.push_back(std::move(type));
  }
  return result;
}

TypeRef lower_array_item_type(const openapi::Schema* items, TypeRef default_type) {
  if (items == nullptr) return default_type;
  if (openapi::is_null_typed(*items)) return TypeRef::optional(any());
  // A schema that constrains nothing may still carry the nullable mark: `{}` gives Any and
  // `{nullable: true}` an optional Any.
  if (constrains_nothing(*items)) return items->nullable.value_or(false) ? TypeRef::optional(any()) : any();
  TypeRef type = lower_schema_type(*items);
  return openapi::schema_is_nullable(*items) ? make_optional(std::move(type)) : type;
}

TypeRef ref_or_lower(const std::optional<std::string>& reference, const openapi::Schema& schema) {
  if (reference) return TypeRef::named(openapi::schema_ref_type_name(*reference));
  return lower_schema_type(schema);
}

TypeRef lower_schema_type(const openapi::Schema& schema) {
  if (schema.malformed) return TypeRef::optional(any());

  if (schema.reference) {
    const std::string& reference = *schema.reference;
    // This step returns in either case, so keywords beside a reference have no effect on the type.
    // A reference to an anonymous path or to something other than a component schema has no type
    // name to use and gives Any.
    if (reference.starts_with(openapi::kComponentSchemasPrefix) && !openapi::is_anonymous_component_path(reference)) {
      return TypeRef::named(openapi::schema_ref_type_name(reference));
    }
    return any();
  }

  // An allOf around a single reference stands for the referenced type itself. The members of a
  // longer allOf are not lowered in this function.
  if (schema.all_of && schema.all_of->size() == 1 && (*schema.all_of)[0].reference) {
    return TypeRef::named(openapi::schema_ref_type_name(*(*schema.all_of)[0].reference));
  }

  if (std::optional<std::vector<std::string>> values = openapi::string_enum_values(schema)) {
    std::vector<TypeRef> members;
    members.push_back(TypeRef::literal(std::move(*values)));
    // Any sits beside the literals so that a value outside the listed ones still fits the type.
    members.push_back(any());
    return TypeRef::union_of(std::move(members));
  }

  // An open map with a oneOf or anyOf beside it skips the union step, so that it can reach the map
  // step below; its composition is then not lowered.
  const bool map_with_composition = object_like(schema) && !has_properties(schema) && additional_open(schema) &&
                                    (schema.one_of || schema.any_of);
  if (!map_with_composition) {
    if (std::optional<std::pair<std::vector<TypeRef>, bool>> members = union_members_with_null(schema)) {
      auto& [types, has_null] = *members;
      // Empty when every member is typed null, or when the list has no members.
      if (types.empty()) return any();
      if (types.size() == 1 && has_null) return make_optional(std::move(types[0]));
      return TypeRef::union_of(std::move(types));
    }
  }

  const std::optional<std::string_view> first = openapi::first_non_null_type(schema);
  // With none of these keys, a bare object becomes an open dict and an untyped schema is typed by
  // its values. Other type words go on to by_type_word at the end.
  if (!schema.all_of && !has_properties(schema) && !schema.additional_properties) {
    if (first && *first == "object") return TypeRef::dict(str(), any());
    if (!first) return enum_only_or_any(schema);
  } else if (is_closed_object_schema(schema)) {
    return TypeRef::dict(str(), any());
  }

  const bool map_shaped = (!schema.ty && !has_properties(schema) && schema.additional_properties) ||
                          (first && *first == "object" && !has_properties(schema));
  if (map_shaped) {
    if (const openapi::Schema* value = additional_schema(schema)) {
      // A value of `{additionalProperties: true}` is taken as Any, so the result is a dict of Any
      // and not a dict of dicts.
      TypeRef value_type = is_additional_true_only(*value) ? any() : lower_schema_type(*value);
      // Null on the map itself goes to its values too: a nullable map of integers becomes a dict
      // from Str to optional Int, not an optional dict.
      if (openapi::schema_is_nullable(schema) || openapi::schema_is_nullable(*value))
        value_type = make_optional(std::move(value_type));
      return TypeRef::dict(str(), std::move(value_type));
    }
    if (additional_is(schema, true)) return TypeRef::dict(str(), any());
  }

  if (!first) return enum_only_or_any(schema);
  return by_type_word(schema, *first);
}

}  // namespace tolvane::ir
