// Where a schema's own keys and its composition members say null.
#include "openapi/query/schema_nullness.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::openapi {

namespace {

// Decides whether null is among the values a schema admits, and picks out the composition members
// that remain once null is set aside. schema_is_nullable asks the schema's own marks first and
// then its direct allOf members through any_schema_declares_null; references are not followed. The
// variant helpers return pointers into the schemas passed in, so those must outlive the result.
bool type_list_holds_null(const Schema& schema) {
  if (!schema.ty) return false;
  const auto* list = std::get_if<kTypeFieldMultiple>(&*schema.ty);
  if (list == nullptr) return false;
  for (const std::string& entry : *list) {
    if (entry == "null") return true;
  }
  return false;
}

}  // namespace

bool schema_declares_null(const Schema& schema) {
  if (nullable_true(schema)) return true;
  if (type_list_holds_null(schema)) return true;
  // Placed after the nullable and type-list checks, so a map can still declare null by those
  // marks; only its union members are left unread.
  if (is_map_schema(schema)) return false;
  const Box<std::vector<Schema>>& union_list = schema.one_of ? schema.one_of : schema.any_of;
  if (!union_list) return false;
  for (const Schema& member : *union_list) {
    if (is_null_typed(member)) return true;
  }
  return false;
}

bool any_schema_declares_null(std::span<const Schema> schemas) {
  for (const Schema& schema : schemas) {
    if (schema.reference || !schema.properties.values.empty() || schema.all_of || schema.one_of || schema.any_of) {
      continue;
    }
    if (schema_declares_null(schema)) return true;
  }
  return false;
}

bool schema_is_nullable(const Schema& schema) {
  // Marks beside a reference count only when reference_nullable is set. The single word "null"
  // tested next counts with or without a reference.
  if ((!schema.reference || schema.reference_nullable) && schema_declares_null(schema)) return true;
  if (is_null_typed(schema)) return true;
  if (!schema.all_of) return false;
  return any_schema_declares_null(*schema.all_of);
}

bool is_null_only_schema(const Schema& schema) {
  return is_null_typed(schema) && !schema.reference && !schema.one_of && !schema.any_of && !schema.all_of &&
         !schema.enum_values && !schema.items && !schema.additional_properties && !has_properties(schema) &&
         !schema.const_value;
}

bool has_null_variant(std::span<const Schema> schemas) {
  for (const Schema& schema : schemas) {
    if (is_null_typed(schema)) return true;
  }
  return false;
}

std::vector<const Schema*> non_null_members(std::span<const Schema> schemas) {
  std::vector<const Schema*> members;
  for (const Schema& schema : schemas) {
    if (!is_null_typed(schema)) members.push_back(&schema);
  }
  return members;
}

const Schema* sole_non_null_variant(const Schema& schema) {
  const Box<std::vector<Schema>>& members = schema.any_of ? schema.any_of : schema.one_of;
  // A single-member list gives no variant, even when that member is not null.
  if (!members || members->size() < 2) return nullptr;
  const Schema* sole = nullptr;
  for (const Schema& member : *members) {
    if (is_null_typed(member)) continue;
    // A second non-null member ends the search: string and null give the string member, while
    // string, integer and null give nullptr.
    if (sole != nullptr) return nullptr;
    sole = &member;
  }
  // sole is still null here when all members are typed "null".
  if (sole == nullptr || sole->one_of || sole->any_of || string_enum_values(*sole)) return nullptr;
  return sole;
}

const Schema* sole_primitive_variant(const Schema& schema) {
  const Schema* variant = sole_non_null_variant(schema);
  if (variant == nullptr) return nullptr;
  if (!first_type_is_primitive(*variant)) return nullptr;
  if (string_enum_values(*variant)) return nullptr;
  return variant;
}

}  // namespace tolvane::openapi
