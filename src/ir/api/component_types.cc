// Discriminant properties of the component types, and the lowering of every component schema.
#include "ir/api/component_types.h"

#include <utility>

#include "ir/api/component_types_apart.h"
#include "ir/types/discriminated_unions.h"
#include "ir/types/lowering_state.h"
#include "ir/types/name_lookup.h"
#include "ir/types/named_schema.h"
#include "ir/types/null_admission.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// Finds which property tells the variants of each union apart, then lowers the component schemas
// with that knowledge. discriminant_properties scans the document twice: the first pass gathers
// type names referred to outside a union's own member list, the second records a property for
// union variants that are not among those names. The result is then carried up allOf parents.
// lower_component_types puts it into the state's omitted properties before any schema is lowered,
// and adjusts definitions for nullable references only once all components are lowered.
constexpr std::string_view kExcludedVariants[] = {"ChatCompletionContentPartTextParam",
                                                  "ChatCompletionMessageFunctionToolCallInput",
                                                  "ChatCompletionMessageFunctionToolCallOutput"};

// Null-typed for this scan: the single word "null", or a list of only "null" entries (an empty list too).
bool null_typed_member(const Schema& member) {
  // The check on `ty` keeps a member that states no type at all from counting as null.
  return openapi::is_null_typed(member) || (member.ty && openapi::type_absent_or_only_null(member));
}

bool excluded(std::string_view name) {
  for (std::string_view excluded_name : kExcludedVariants) {
    if (name == excluded_name) return true;
  }
  return false;
}

// Every schema of the document in scan order; request bodies of GET operations only when asked.
template <class Visit>
void scan_document(const openapi::OpenApi& document, bool get_bodies, Visit visit) {
  // Components come first, then paths, then webhooks. The order matters to the property pass: it
  // overwrites entries, so when two unions give one variant different properties, the one scanned
  // later wins.
  for (const auto& [name, schema] : document.components.schemas) visit(schema);
  auto scan_paths = [&](const auto& paths) {
    for (const auto& [path, item] : paths) {
      for (const auto& [method, operation] : openapi::path_item_operations(item)) {
        // The names pass skips GET bodies while the property pass reads them, so a plain reference
        // found only in a GET body does not stop its type from being recorded as a variant.
        if (operation->request_body && (get_bodies || method != "GET")) {
          for (const auto& [media, declaration] : operation->request_body->content) {
            if (declaration.schema) visit(*declaration.schema);
          }
        }
        for (const auto& [status, response] : operation->responses) {
          for (const auto& [media, declaration] : response.content) {
            if (declaration.schema) visit(*declaration.schema);
          }
        }
      }
    }
  };
  scan_paths(document.paths);
  scan_paths(document.webhooks);
}

// For a union member that is a reference: its own target is deliberately not added, since being a
// variant must not count as use elsewhere, but schemas written beside the reference still count.
void visit_ref_member_parts(const Schema& member, std::unordered_set<std::string>& names) {
  for (const auto& [key, property] : member.properties.values) collect_referenced_names(property, names);
  if (member.items) collect_referenced_names(*member.items, names);
  for (const Schema& inner : members_of(member.all_of)) collect_referenced_names(inner, names);
}

}  // namespace

// Adds names without following references into their targets, so schemas that refer to each other
// in a circle cannot make it loop.
void collect_referenced_names(const Schema& schema, std::unordered_set<std::string>& names) {
  if (schema.reference) names.insert(openapi::schema_ref_type_name(*schema.reference));
  for (const auto& [key, property] : schema.properties.values) collect_referenced_names(property, names);
  if (schema.items) collect_referenced_names(*schema.items, names);
  for (const Schema& member : members_of(schema.all_of)) collect_referenced_names(member, names);
  if (const Schema* additional = additional_schema(schema)) collect_referenced_names(*additional, names);
  for (const auto* list : {&schema.one_of, &schema.any_of}) {
    if (!*list) continue;
    std::size_t non_null = 0;
    for (const Schema& member : **list) non_null += null_typed_member(member) ? 0 : 1;
    // A union of one real member and null is just an optional reference, so its target counts as
    // used outside a union. `[A, null]` gives non_null 1 and size 2, so A is added; `[A, B, null]`
    // gives 2, and `[A]` alone has size 1, so neither adds its references.
    const bool nullable_wrapper = non_null == 1 && (*list)->size() > 1;
    for (const Schema& member : **list) {
      if (nullable_wrapper || !member.reference) collect_referenced_names(member, names);
      else visit_ref_member_parts(member, names);
    }
  }
}

// Records, for each variant of the unions at or below this schema, the property that tells it
// apart. Names in `referenced_names` are skipped, so that set must be complete before the first
// call.
void collect_discriminant_properties(const Schema& schema, const openapi::OpenApi& document,
                                     const std::unordered_set<std::string>& referenced_names,
                                     DiscriminantProperties& discriminant_properties) {
  const ComponentSchemas& components = document.components.schemas;
  std::optional<std::string> property;
  if (schema.discriminator && !schema.discriminator->property_name.empty()) {
    property = schema.discriminator->property_name;
  } else {
    // Also reached when a discriminator is present but its property name is empty.
    property = discriminant_for_union(schema, components);
  }
  if (property) {
    bool path_x = false;
    bool path_y = false;
    if (!schema.discriminator) {
      path_x = true;
    } else if (schema.discriminator->mapping.empty()) {
      // Without a mapping, the declared property is trusted only if the members themselves lead to
      // the same one; otherwise this union records nothing.
      path_x = discriminant_for_union(schema, components) == property;
    } else {
      path_y = true;
    }
    if (path_x) {
      // When a schema has both lists, only oneOf is read here.
      const std::span<const Schema> members = schema.one_of ? members_of(schema.one_of) : members_of(schema.any_of);
      for (const Schema& member : members) {
        if (!member.reference) continue;
        std::string name = openapi::schema_ref_type_name(*member.reference);
        if (referenced_names.contains(name) || excluded(name)) continue;
        discriminant_properties.insert_or_assign(std::move(name), *property);
      }
    }
    if (path_y) {
      const auto& mapping = schema.discriminator->mapping;
      bool every_slash = true;
      for (const auto& [value, reference] : mapping) {
        // One bare value is enough to set the whole mapping aside: `#/components/schemas/Cat`
        // beside `Dog` records neither.
        every_slash = every_slash && reference.find('/') != std::string::npos;
      }
      // A mapping on a schema with only anyOf records nothing. One with neither list, such as a
      // base schema carrying the discriminator, is accepted if it names its property.
      const bool members_allow =
          schema.one_of.has_value() || (!schema.any_of && !schema.discriminator->property_name.empty());
      if (every_slash && members_allow) {
        for (const auto& [value, reference] : mapping) {
          std::string name = openapi::schema_ref_type_name(reference);
          if (referenced_names.contains(name)) continue;
          const Schema* target = openapi::component_by_last_segment(&components, reference);
          if (target != nullptr) {
            const Schema* field = target->properties.values.get(*property);
            // A variant whose constant is one of the special values gets no entry from this
            // mapping, while the other variants still do.
            if (field != nullptr && field->const_value && field->const_value->is_text() &&
                is_special_discriminant_value(field->const_value->as_text()))
              continue;
          }
          discriminant_properties.insert_or_assign(std::move(name), *property);
        }
      }
    }
  }
  // Nested schemas are visited whether or not this one yielded a property, since unions may sit at
  // any depth below it.
  for (const auto& [key, inner] : schema.properties.values) {
    collect_discriminant_properties(inner, document, referenced_names, discriminant_properties);
  }
  if (schema.items) collect_discriminant_properties(*schema.items, document, referenced_names, discriminant_properties);
  for (const auto* list : {&schema.one_of, &schema.any_of, &schema.all_of}) {
    for (const Schema& member : members_of(*list)) {
      collect_discriminant_properties(member, document, referenced_names, discriminant_properties);
    }
  }
}

DiscriminantProperties discriminant_properties(const openapi::OpenApi& document) {
  std::unordered_set<std::string> referenced;
  // Must finish before the second scan starts: a plain reference late in the document also rules
  // out a variant met early.
  scan_document(document, false, [&](const Schema& schema) { collect_referenced_names(schema, referenced); });
  DiscriminantProperties properties;
  scan_document(document, true, [&](const Schema& schema) {
    collect_discriminant_properties(schema, document, referenced, properties);
  });

  // Each variant's property is carried up its allOf chain to parents that declare it as a plain, optional
  // property.
  const ComponentSchemas& components = document.components.schemas;
  std::vector<std::pair<std::string, std::string>> worklist;
  for (const auto& [name, property] : properties) worklist.emplace_back(name, property);
  while (!worklist.empty()) {
    // Taken out of the vector before pop_back destroys the element.
    const auto [name, property] = std::move(worklist.back());
    worklist.pop_back();
    const Schema* component = components.get(name);
    if (component == nullptr) continue;
    for (const Schema& member : members_of(component->all_of)) {
      if (!member.reference) continue;
      const Schema* parent = openapi::component_by_last_segment(&components, *member.reference);
      if (parent == nullptr) continue;
      const Schema* declared = parent->properties.values.get(property);
      // The climb stops at a parent that lacks the property, requires it, or gives it an enum or
      // constant. If `Dog` has `kind` and its parent `Animal` declares an optional plain `kind`,
      // Animal gets an entry too and its own parents are looked at next.
      if (declared == nullptr || declared->enum_values || declared->const_value ||
          contains_name(required_of(*parent), property))
        continue;
      std::string parent_name = openapi::schema_ref_type_name(*member.reference);
      const bool known = properties.contains(parent_name);
      properties.insert_or_assign(parent_name, property);
      // Only a parent new to the map is queued, which ends the loop even when allOf references
      // form a circle. A parent already known takes the new property but is not climbed from
      // again.
      if (!known) worklist.emplace_back(std::move(parent_name), property);
    }
  }
  return properties;
}

LoweringState lower_component_types(const openapi::OpenApi& document, const base::DepartureOptions& departures,
                                    std::size_t least_apart) {
  const DiscriminantProperties properties = discriminant_properties(document);
  LoweringState state(document.components.schemas);
  state.departures = departures;
  for (const auto& [name, property] : properties) state.omitted_properties[name] = property;
  // Each component's own definition, the last one its lowering makes (none when its model is still being built).
  std::vector<std::optional<std::size_t>> own;
  // When this returns true the loop below is skipped, so it must have left in `own` one entry per
  // component, in document order, as the last loop indexes it that way.
  if (!lower_component_types_apart(state, own, least_apart)) {
    for (const auto& [name, schema] : document.components.schemas) {
      const std::string type_name = naming::pascal_case(name);
      lower_named_schema(state, type_name, schema);
      // Lowering one schema may append several definitions, so the last is taken as the
      // component's own only if it bears its type name.
      const bool made = !state.definitions.empty() && type_name_of(state.definitions.back()) == type_name;
      own.push_back(made ? std::optional(state.definitions.size() - 1) : std::nullopt);
    }
  }
  std::size_t index = 0;
  for (const auto& [name, schema] : document.components.schemas) {
    if (const std::optional<std::size_t> at = own[index++]) {
      // Runs after all lowering because it is handed the whole definition list, in which a
      // referred component may come later than the one referring to it.
      admit_null_of_nullable_references(schema, state.definitions[*at], state.definitions);
    }
  }
  return state;
}

}  // namespace tolvane::ir
