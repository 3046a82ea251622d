// A component schema that is only a union of interchangeable scalar schemas collapses into its last
// member and takes a name with a number word.
#include "openapi/passes/rename_union_schemas.h"

#include <vector>

#include "naming/number_words.h"
#include "openapi/passes/component_renames.h"
#include "openapi/query/scalar_kind.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::openapi {

namespace {

bool is_plain_scalar(const Schema& member) {
  if (member.reference || !member.ty || member.ty->index() != kTypeFieldSingle) return false;
  const std::string& type = std::get<kTypeFieldSingle>(*member.ty);
  if (!is_primitive_type_word(type)) return false;
  return !member.enum_values && !member.const_value && !member.nullable.value_or(false) && !member.one_of &&
         !member.any_of && !member.all_of;
}

// Bytes count as text here: a "binary" string and a plain string are interchangeable members. A plain scalar's
// type word always has a kind.
ScalarKind member_kind(const Schema& member) {
  const ScalarKind kind = *scalar_kind(member, std::get<kTypeFieldSingle>(*member.ty));
  return kind == ScalarKind::Bytes ? ScalarKind::Text : kind;
}

// The union list of a schema that is nothing but a union of two or more interchangeable plain scalars.
const std::vector<Schema>* scalar_union(const Schema& schema) {
  const Box<std::vector<Schema>>& members = schema.one_of ? schema.one_of : schema.any_of;
  if (!members) return nullptr;
  if (schema.reference || schema.ty || schema.all_of || schema.discriminator || !schema.properties.values.empty() ||
      schema.additional_properties || schema.nullable.value_or(false) || members->size() < 2)
    return nullptr;
  for (const Schema& member : *members) {
    if (!is_plain_scalar(member)) return nullptr;
  }
  const ScalarKind first = member_kind(members->front());
  for (const Schema& member : *members) {
    if (member_kind(member) != first) return nullptr;
  }
  return &*members;
}

}  // namespace

void rename_union_schemas(OpenApi& document) {
  auto& schemas = document.components.schemas;
  SchemaRenames renames;
  for (const auto& [name, schema] : schemas) {
    const std::vector<Schema>* members = scalar_union(schema);
    if (members == nullptr) continue;
    std::string renamed = name + " " + naming::number_words_pascal(members->size() - 1);
    if (!schemas.contains(renamed)) renames.insert_or_assign(name, std::move(renamed));
  }
  for (const auto& [name, renamed] : renames) {
    Schema& schema = *schemas.get(name);
    std::vector<Schema>& members = schema.one_of ? *schema.one_of : *schema.any_of;
    Schema last = std::move(members.back());
    schema = std::move(last);
  }
  rename_component_schemas(document, renames);
}

}  // namespace tolvane::openapi
