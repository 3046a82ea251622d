// allOf over a union base, distributed across the union's members.
#include "openapi/passes/distribute_union_bases.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "openapi/query/component_pointer.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::openapi {

namespace {

// Each round may expose another allOf over a union just made; a few rounds settle any document seen.
constexpr int kMostRounds = 4;

const std::vector<Schema>* union_members(const Schema& schema) {
  if (schema.one_of.has_value() == schema.any_of.has_value()) return nullptr;
  return schema.one_of ? &*schema.one_of : &*schema.any_of;
}

const Schema* target_of(const Schema& schema, const SchemaEntries& components) {
  if (!schema.reference) return &schema;
  return component_by_last_segment(&components, *schema.reference);
}

// An object for certain: one that declares it or its properties, or an allOf of no other type.
bool certainly_object(const Schema& schema, const SchemaEntries& components) {
  const Schema* target = target_of(schema, components);
  if (target == nullptr || target->reference) return false;
  if (target->one_of || target->any_of || target->enum_values || target->const_value) return false;
  return is_object_schema(*target) || (!target->ty && target->all_of);
}

// A union that only unions objects: no type, properties or allOf of its own, two members or more.
const Schema* union_of_objects(const Schema& part, const SchemaEntries& components) {
  if (!part.reference) return nullptr;
  const Schema* base = component_by_last_segment(&components, *part.reference);
  if (base == nullptr || base->reference || base->ty || base->all_of || base->nullable ||
      !base->properties.values.empty()) {
    return nullptr;
  }
  const std::vector<Schema>* members = union_members(*base);
  if (members == nullptr || members->size() < 2) return nullptr;
  for (const Schema& member : *members) {
    if (!certainly_object(member, components)) return nullptr;
  }
  return base;
}

bool declares_properties(const Schema& part, const SchemaEntries& components) {
  const Schema* target = target_of(part, components);
  return target != nullptr && !target->properties.values.empty();
}

void require(Schema& schema, const std::string& name) {
  std::vector<std::string>& names = schema.required.names();
  for (const std::string& present : names) {
    if (present == name) return;
  }
  names.push_back(name);
}

// The member's discriminant, written on the wrapper that extends it, where the union reads it: the values a
// mapping gives the member, or else the member's own declaration of the property.
void carry_discriminant(Schema& wrapper, const Schema& member, const Discriminator& discriminator,
                        const SchemaEntries& components) {
  const std::string& property = discriminator.property_name;
  if (property.empty()) return;
  if (!discriminator.mapping.empty()) {
    if (!member.reference) return;
    std::vector<json::Value> values;
    for (const auto& [value, reference] : discriminator.mapping) {
      if (component_by_last_segment(&components, reference) == target_of(member, components)) {
        values.push_back(json::Value::text(value));
      }
    }
    if (values.empty()) return;
    Schema tag = schema_of_type("string");
    tag.enum_values.emplace(std::move(values));
    wrapper.properties.values.insert_or_assign(property, std::move(tag));
    require(wrapper, property);
    return;
  }
  const Schema* target = target_of(member, components);
  const Schema* declared = target != nullptr ? target->properties.values.get(property) : nullptr;
  if (declared == nullptr) return;
  wrapper.properties.values.insert_or_assign(property, *declared);
  for (const std::string& name : target->required.names()) {
    if (name == property) require(wrapper, property);
  }
}

// The allOf node as the union of the base's members, each extended by the node's other parts; none when the node
// is no such allOf.
std::optional<Schema> distributed(const Schema& node, const SchemaEntries& components) {
  if (!node.all_of || node.reference || node.one_of || node.any_of || !node.required.is_listed()) return std::nullopt;
  if (node.ty && !first_type_is(node, "object")) return std::nullopt;
  const std::vector<Schema>& parts = *node.all_of;
  std::optional<std::size_t> at;
  bool adds_properties = !node.properties.values.empty();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (union_of_objects(parts[i], components) != nullptr) {
      if (at) return std::nullopt;  // two union bases: the product of their members is left as it was
      at = i;
    } else {
      adds_properties = adds_properties || declares_properties(parts[i], components);
    }
  }
  if (!at || !adds_properties) return std::nullopt;
  const Schema& base = *component_by_last_segment(&components, *parts[*at].reference);

  std::vector<Schema> rest;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != *at) rest.push_back(parts[i]);
  }
  if (!node.properties.values.empty() || !node.required.names().empty()) {
    Schema own = schema_of_type("object");
    own.properties = node.properties;
    own.required = node.required;
    rest.push_back(std::move(own));
  }

  std::vector<Schema> members;
  for (const Schema& member : *union_members(base)) {
    Schema wrapper;
    std::vector<Schema> extended{member};
    extended.insert(extended.end(), rest.begin(), rest.end());
    wrapper.all_of.emplace(std::move(extended));
    if (base.discriminator) carry_discriminant(wrapper, member, *base.discriminator, components);
    members.push_back(std::move(wrapper));
  }

  Schema result = node;
  result.all_of.reset();
  result.ty.reset();
  result.properties = Schema{}.properties;
  result.required = RequiredList{};
  (base.one_of ? result.one_of : result.any_of).emplace(std::move(members));
  if (base.discriminator) {
    Discriminator discriminator = *base.discriminator;
    discriminator.mapping = {};
    result.discriminator.emplace(std::move(discriminator));
  }
  result.discriminated = base.discriminated;
  return result;
}

bool distribute(Schema& schema, const SchemaEntries& components) {
  bool changed = false;
  for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) { changed = distribute(child, components) || changed; });
  if (std::optional<Schema> rewritten = distributed(schema, components)) {
    schema = std::move(*rewritten);
    changed = true;
  }
  return changed;
}

}  // namespace

void distribute_union_bases(OpenApi& document) {
  for (int round = 0; round < kMostRounds; ++round) {
    bool changed = false;
    for_each_schema_place(document, [&](Schema& schema) {
      changed = distribute(schema, document.components.schemas) || changed;
    });
    if (!changed) return;
  }
}

}  // namespace tolvane::openapi
