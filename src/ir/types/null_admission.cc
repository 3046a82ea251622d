// Where a document lets a payload hold null, and whether a type lets the parsed value be None.
#include "ir/types/null_admission.h"

#include <string_view>

#include "ir/types/earlier_components.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "openapi/query/null_admitting_schema.h"
#include "openapi/query/schema_keys.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// Far deeper than any real nesting; reached only by schemas that unfold forever.
constexpr unsigned kMaxDepth = 64;

// A reference admits null where the component it names was marked as admitting null.
bool admits_null(const Schema& schema) {
  // Reading the mark needs no component lookup and cannot run into a reference cycle, but the
  // marks must be set before this is called.
  return openapi::schema_admits_null(schema, [](const Schema& reference) { return reference.reference_nullable; });
}

// Searches from the back, so the latest definition of a name wins, and turns to the earlier
// components only when the list has none. The result points into the searched definitions and is
// valid only while they stay unchanged.
const TypeDefinition* last_definition_named(const SearchedDefinitions& definitions, std::string_view name) {
  for (auto it = definitions.list.rbegin(); it != definitions.list.rend(); ++it) {
    if (type_name_of(*it) == name) return &*it;
  }
  return earlier_definition_named(definitions, name, false);
}

// Looks through unions and aliases. An alias of a union whose member names an alias of an optional
// integer gives true, three levels down. Models, enums and unknown names give false.
bool admits_none(const TypeRef& type, const SearchedDefinitions& definitions, unsigned depth) {
  // Ends the walk on aliases that lead back to themselves; they count as not taking None.
  if (depth > kMaxDepth) return false;
  if (type.is<OptionalType>() || type.is_primitive(PrimitiveKind::Any)) return true;
  if (const UnionType* union_type = type.get_if<UnionType>()) {
    for (const TypeRef& member : union_type->members) {
      if (admits_none(member, definitions, depth + 1)) return true;
    }
    return false;
  }
  if (const NamedType* named = type.get_if<NamedType>()) {
    const TypeDefinition* definition = last_definition_named(definitions, named->name);
    const Alias* alias = definition != nullptr ? std::get_if<Alias>(definition) : nullptr;
    return alias != nullptr && admits_none(alias->target, definitions, depth + 1);
  }
  return false;
}

// Declared ahead because the two functions call each other: `whole` treats the inside first, and
// `within` hands each item or value type back to `whole`.
TypeRef within(const Schema& schema, TypeRef type, const SearchedDefinitions& definitions, unsigned depth);

TypeRef whole(const Schema& schema, TypeRef type, const SearchedDefinitions& definitions, unsigned depth) {
  if (schema.reference || depth > kMaxDepth) return type;
  type = within(schema, std::move(type), definitions, depth);
  // Checking the type first avoids a second optional. A nullable array of nullable strings goes
  // from a list of strings to a list of optional strings, and then to an optional of that list.
  // The depth restarts at 0 because it now counts levels of the type, not of the schema.
  if (admits_null(schema) && !admits_none(type, definitions, 0)) type = make_optional(std::move(type));
  return type;
}

TypeRef within(const Schema& schema, TypeRef type, const SearchedDefinitions& definitions, unsigned depth) {
  if (schema.reference || depth > kMaxDepth) return type;
  // `core` points into `type`, past one optional, so an optional list is changed in place and
  // keeps its wrapper.
  TypeRef* core = &type;
  if (OptionalType* optional = type.get_if<OptionalType>()) core = &*optional->inner;
  // The shape of the lowered type picks the branch, and the schema must have the matching keyword.
  // A named type fits neither branch and comes back unchanged.
  if (ListType* list = core->get_if<ListType>()) {
    if (schema.items) *list->inner = whole(*schema.items, std::move(*list->inner), definitions, depth + 1);
  } else if (DictType* dict = core->get_if<DictType>()) {
    if (const Schema* value = additional_schema(schema)) {
      *dict->value = whole(*value, std::move(*dict->value), definitions, depth + 1);
    }
  }
  return type;
}

}  // namespace

bool inline_schema_admits_null(const Schema& schema) { return !schema.reference && admits_null(schema); }

bool null_needs_optional(const Schema& schema, const TypeRef& type, const SearchedDefinitions& definitions) {
  return inline_schema_admits_null(schema) && !admits_none(type, definitions, 0);
}

TypeRef admit_null_within(const Schema& schema, TypeRef type, const SearchedDefinitions& definitions) {
  return within(schema, std::move(type), definitions, 0);
}

TypeRef admit_null(const Schema& schema, TypeRef type, const SearchedDefinitions& definitions) {
  return whole(schema, std::move(type), definitions, 0);
}

void admit_null_of_nullable_references(const Schema& schema, TypeDefinition& definition,
                                       const SearchedDefinitions& definitions) {
  Alias* alias = std::get_if<Alias>(&definition);
  const std::vector<Schema>* members = one_of_else_any_of(schema);
  // Any keyword beside the composition could rule null out; only the bare union is certain to take it.
  if (alias == nullptr || members == nullptr || schema.reference || schema.ty || schema.enum_values ||
      schema.const_value || has_properties(schema) || schema.all_of || schema.items || schema.additional_properties) {
    return;
  }
  bool nullable_reference = false;
  // Only the marks on references count here; an inline null member does not set the flag.
  for (const Schema& member : *members) nullable_reference = nullable_reference || member.reference_nullable;
  // Changes the alias in place. A target that already takes None, perhaps through another alias,
  // is left alone.
  if (nullable_reference && !admits_none(alias->target, definitions, 0)) alias->target = make_optional(alias->target);
}

}  // namespace tolvane::ir
