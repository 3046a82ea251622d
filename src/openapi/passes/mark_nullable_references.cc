// References to component schemas that declare null make the referring schema nullable.
#include "openapi/passes/mark_nullable_references.h"

#include <set>
#include <string>
#include <vector>

#include "base/departure.h"
#include "openapi/query/null_admitting_schema.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::openapi {

namespace {

void mark(Schema& schema, const std::set<std::string, std::less<>>& nullable) {
  if (const std::optional<std::string_view> name =
          schema.reference ? component_schema_ref_name(*schema.reference) : std::nullopt) {
    if (nullable.contains(*name)) {
      schema.nullable = true;
      schema.reference_nullable = true;
    }
  }
  for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) { mark(child, nullable); });
}

// An allOf with nothing else that could rule null out: no type, values, properties, items or other composition.
bool bare_all_of(const Schema& schema) {
  return schema.all_of && !schema.reference && !schema.ty && !schema.enum_values && !schema.const_value &&
         schema.properties.values.empty() && !schema.one_of && !schema.any_of && !schema.items;
}

// An object, or an allOf of such: what an allOf of it becomes is a model, never a value alias that could hold None.
bool makes_an_all_of_a_model(const Schema& schema) {
  if (schema.enum_values || schema.const_value) return false;
  return !schema.properties.values.empty() || first_non_null_type(schema) == "object" || (schema.all_of && !schema.ty);
}

// A bare oneOf or anyOf with a null member, whose other members are two or more that take no null themselves, or one
// inline object: an allOf of it becomes their union or the object's model, neither of which holds None. With one
// other member that is no object, the allOf becomes an optional alias, which does.
bool union_makes_an_all_of_refuse_none(const Schema& schema, const std::set<std::string, std::less<>>& nullable) {
  if (!schema.one_of == !schema.any_of || schema.reference || schema.ty || schema.nullable.value_or(false) ||
      schema.enum_values || schema.const_value || !schema.properties.values.empty() || schema.all_of || schema.items) {
    return false;
  }
  const std::vector<Schema>& members = schema.one_of ? *schema.one_of : *schema.any_of;
  if (!has_null_variant(members)) return false;
  const std::vector<const Schema*> others = non_null_members(members);
  for (const Schema* member : others) {
    const std::optional<std::string_view> name =
        member->reference ? component_schema_ref_name(*member->reference) : std::nullopt;
    if ((name && nullable.contains(*name)) || schema_declares_null(*member)) return false;
  }
  if (others.size() >= 2) return true;
  return others.size() == 1 && !others.front()->reference && makes_an_all_of_a_model(*others.front());
}

// Components that are an allOf one of whose members refers to an object-like component admitting null, where no
// member rules null out, admit null too; such a component becomes a model, which cannot hold None, so the places
// that refer to it must. Followed until nothing changes: such an allOf can refer to another. With `unions`, so is
// an allOf of a union with a null member that it lowers to a type without None.
void add_all_ofs_admitting_null(const OpenApi& document, std::set<std::string, std::less<>>& nullable, bool unions) {
  auto refers_to_nullable = [&](const Schema& reference) {
    const std::optional<std::string_view> name = component_schema_ref_name(*reference.reference);
    if (!name || !nullable.contains(*name)) return false;
    const Schema* target = document.components.schemas.get(std::string(*name));
    return target != nullptr && (makes_an_all_of_a_model(*target) || (unions && union_makes_an_all_of_refuse_none(*target, nullable)));
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, schema] : document.components.schemas) {
      if (nullable.contains(name) || !bare_all_of(schema)) continue;
      bool through_reference = false;
      for (const Schema& member : *schema.all_of) {
        through_reference = through_reference || (member.reference && refers_to_nullable(member));
      }
      if (through_reference && schema_admits_null(schema, refers_to_nullable)) {
        nullable.insert(name);
        grew = true;
      }
    }
  }
}

// A oneOf or anyOf of one inline object member becomes the member's model, which cannot hold None: where that member
// admits null, so does the component, and the places that refer to it must hold None.
bool lone_member_admits_null(const Schema& schema) {
  const Box<std::vector<Schema>>& members = schema.one_of ? schema.one_of : schema.any_of;
  if (!members || members->size() != 1) return false;
  const Schema& member = members->front();
  const bool model = !member.reference && (!member.properties.values.empty() || member.all_of) &&
                     member.required.is_listed() && !member.required.names().empty();
  return model && schema_declares_null(member);
}

// The components whose references are marked: computed before anything changes, so nullability does not travel
// along chains of references.
std::set<std::string, std::less<>> nullable_components(const OpenApi& document, bool unions) {
  std::set<std::string, std::less<>> nullable;
  for (const auto& [name, schema] : document.components.schemas) {
    if (schema_declares_null(schema) || is_null_typed(schema) || lone_member_admits_null(schema)) nullable.insert(name);
  }
  add_all_ofs_admitting_null(document, nullable, unions);
  return nullable;
}

}  // namespace

std::set<std::string> all_ofs_of_nullable_unions(const OpenApi& document) {
  const std::set<std::string, std::less<>> without = nullable_components(document, false);
  std::set<std::string> added;
  for (const std::string& name : nullable_components(document, true)) {
    if (!without.contains(name)) added.insert(name);
  }
  return added;
}

void mark_nullable_references(OpenApi& document, const base::DepartureOptions& departures) {
  const std::set<std::string, std::less<>> nullable =
      nullable_components(document, departs(departures, base::Departure::kNullableUnionAllOfReferences));
  if (nullable.empty()) return;
  for_each_schema_place(document, [&](Schema& schema) { mark(schema, nullable); });
}

}  // namespace tolvane::openapi
