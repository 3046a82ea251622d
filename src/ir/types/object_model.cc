// Object schemas as models, and the allOf merge the type lowering shares.
#include "ir/types/object_model.h"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/departure.h"
#include "ir/types/all_of_value.h"
#include "ir/types/discriminated_unions.h"
#include "ir/types/lowering_state.h"
#include "ir/types/model_fields.h"
#include "ir/types/name_lookup.h"
#include "ir/types/reference_reach.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_names.h"
#include "ir/types/type_ref.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

constexpr unsigned kMaxMergeDepth = 8;

// Inserts the properties and required names of a merged member into the new lists.
void absorb(const Schema& merged, openapi::SchemaMap& properties, std::vector<std::string>& required) {
  for (const auto& [name, property] : merged.properties.values) properties.insert_or_assign(name, property);
  for (const std::string& name : required_of(merged)) required.push_back(name);
}

void finish_merge(Schema& copy, const Schema& schema, openapi::SchemaMap properties,
                  std::vector<std::string> required) {
  for (const auto& [name, property] : schema.properties.values) properties.insert_or_assign(name, property);
  for (const std::string& name : required_of(schema)) required.push_back(name);
  std::vector<std::string> reduced;
  for (std::string& name : required) {
    if (reduced.empty() || reduced.back() != name) reduced.push_back(std::move(name));
  }
  copy.properties.values = std::move(properties);
  copy.properties.declared = false;
  copy.required = openapi::RequiredList::listed(std::move(reduced));
}

Schema copy_without_all_of(const Schema& schema) {
  Schema copy = schema;
  copy.all_of = std::nullopt;
  return copy;
}

// The example object of a schema: its `example`, else the first of its `examples`, when it is an object.
const json::Value* example_object(const Schema& schema) {
  const json::Value* value = nullptr;
  if (schema.example) value = &*schema.example;
  else if (!schema.examples.empty()) value = &schema.examples.front();
  return value != nullptr && value->is_object() ? value : nullptr;
}

// Compatible: equal types; the model's field required and neither optional nor nullable; the base field not
// nullable; equal descriptions (both absent or both equal).
bool compatible(const ModelField& own, const ModelField& base) {
  return own.type_ref == base.type_ref && own.required && !own.optional && !own.nullable && !base.nullable &&
         own.description == base.description;
}

const ModelField* field_named(const std::vector<ModelField>& fields, std::string_view wire_name) {
  for (const ModelField& field : fields) {
    if (field.wire_name == wire_name) return &field;
  }
  return nullptr;
}

bool is_any_under_optionals(const TypeRef& type) {
  const TypeRef* current = &type;
  while (const OptionalType* optional = current->get_if<OptionalType>()) current = &*optional->inner;
  return current->is_primitive(PrimitiveKind::Any);
}

// A flattened field list joins the model's fields: a field the model has keeps the model's version (taking
// the base's description when it has none and is not Any); other fields are appended.
void merge_flattened(std::vector<ModelField>& fields, std::vector<ModelField> flattened) {
  for (ModelField& base : flattened) {
    ModelField* own = nullptr;
    for (ModelField& field : fields) {
      if (field.wire_name == base.wire_name) {
        own = &field;
        break;
      }
    }
    if (own == nullptr) {
      fields.push_back(std::move(base));
    } else if (!own->description && !is_any_under_optionals(own->type_ref)) {
      own->description = std::move(base.description);
    }
  }
}

// A property that only forbids itself: an empty `not` object and nothing else that makes a type.
bool only_forbids_itself(const Schema& property) {
  return property.not_schema && property.not_schema->is_object() && property.not_schema->as_object().empty() &&
         !property.reference && !property.ty && !has_properties(property) && !property.items &&
         !property.additional_properties && !property.enum_values && !property.const_value && !property.all_of &&
         !property.one_of && !property.any_of;
}

// The type names that a definition other than an enumeration mentions.
void collect_definition_names(const TypeDefinition& definition, std::set<std::string>& names) {
  if (const auto* model = std::get_if<Model>(&definition)) {
    for (const ModelField& field : model->fields) collect_type_names(field.type_ref, names);
  } else if (const auto* alias = std::get_if<Alias>(&definition)) {
    collect_type_names(alias->target, names);
  } else if (const auto* union_definition = std::get_if<DiscriminatedUnion>(&definition)) {
    for (const DiscriminatedVariant& variant : union_definition->variants) {
      for (const ModelField& field : variant.fields) collect_type_names(field.type_ref, names);
    }
    for (const ModelField& field : union_definition->base_fields) collect_type_names(field.type_ref, names);
  }
}

// Property inheritance for inline allOf members from the referenced members' components; true when a
// property changed.
bool inherit_inline_properties(std::vector<Schema>& members, const ComponentSchemas& component_schemas) {
  std::vector<const Schema*> targets;
  for (const Schema& member : members) {
    if (!member.reference) continue;
    const Schema* target = openapi::component_by_last_segment(&component_schemas, *member.reference);
    if (target != nullptr) targets.push_back(target);
  }
  if (targets.empty()) return false;
  bool changed = false;
  for (Schema& member : members) {
    if (member.reference || !has_properties(member)) continue;
    for (auto& [name, property] : member.properties.values) {
      if (property.reference) continue;
      const Schema* source = nullptr;
      for (const Schema* target : targets) {
        const Schema* same = target->properties.values.get(name);
        if (same != nullptr && !same->reference) {
          source = same;
          break;
        }
      }
      if (source == nullptr) continue;
      if (is_blank_schema(property)) {
        property = *source;
        changed = true;
        continue;
      }
      if ((!property.required.is_listed() || property.required.names().empty()) && required_non_empty(*source)) {
        property.required = source->required;
        changed = true;
      }
      if (!property.ty && source->ty) {
        property.ty = source->ty;
        changed = true;
      }
      if (!property.description && source->description) {
        property.description = source->description;
        changed = true;
      }
      if (!property.items && source->items) {
        property.items = source->items;
        changed = true;
      }
      if (!property.properties.declared && source->properties.declared) {
        property.properties = source->properties;
        property.properties.declared = true;
        changed = true;
      }
    }
  }
  return changed;
}

struct BaseEntry {
  std::string type_name;
  const Schema* merged;     // merge_all_of of the component at depth 0
  const Schema* candidate;  // the component itself
};

}  // namespace

const Schema* merged_component(const ComponentSchemas& component_schemas, MergeMemo* memo,
                               const std::string& component_name, unsigned depth) {
  const Schema* component = openapi::find_component_schema(component_schemas, component_name);
  if (component == nullptr) return nullptr;
  if (memo == nullptr || !component->all_of || depth > kMaxMergeDepth) return component;
  const std::pair<std::string, unsigned> key{component_name, depth};
  auto found = memo->merged.find(key);
  if (found != memo->merged.end()) return &found->second;
  Schema merged = merge_all_of(*component, component_schemas, depth, memo);
  return &memo->merged.emplace(key, std::move(merged)).first->second;
}

Schema merge_all_of(const Schema& schema, const ComponentSchemas& component_schemas, unsigned depth, MergeMemo* memo) {
  if (depth > kMaxMergeDepth || !schema.all_of) return schema;
  Schema copy = copy_without_all_of(schema);
  openapi::SchemaMap properties;
  std::vector<std::string> required;
  for (const Schema& member : *schema.all_of) {
    const Schema* component =
        member.reference ? openapi::component_by_last_segment(&component_schemas, *member.reference) : nullptr;
    if (component != nullptr) {
      const std::string name(openapi::last_segment(*member.reference));
      if (memo != nullptr) {
        absorb(*merged_component(component_schemas, memo, name, depth + 1), properties, required);
      } else {
        absorb(merge_all_of(*component, component_schemas, depth + 1, nullptr), properties, required);
      }
    } else if (member.all_of && depth + 1 <= kMaxMergeDepth) {
      absorb(merge_all_of(member, component_schemas, depth + 1, memo), properties, required);
    } else {
      absorb(member, properties, required);
    }
  }
  finish_merge(copy, schema, std::move(properties), std::move(required));
  return copy;
}

namespace {

// One merge with bases. A component reached again at the same depth gives what it gave the first time (its
// merged schema, and the bases it found, appended again; the caller keeps each base once), and a component's
// conflict with the model's fields is decided once: on a diamond of referenced bases the walk is linear instead
// of exponential.
struct WithBasesWalk {
  LoweringState& state;
  const std::vector<ModelField>& existing_fields;
  std::map<std::pair<std::string, unsigned>, std::pair<Schema, std::vector<std::string>>> merged;
  std::unordered_map<std::string, bool> conflicts;
};

Schema merge_with_bases(WithBasesWalk& walk, const Schema& schema, std::vector<std::string>& bases, unsigned depth) {
  if (!schema.all_of) return schema;
  if (depth > kMaxMergeDepth) {
    return merge_all_of(schema, *walk.state.component_schemas, depth, walk.state.merge_memo.get());
  }
  Schema copy = copy_without_all_of(schema);
  openapi::SchemaMap properties;
  std::vector<std::string> required;
  for (const Schema& member : *schema.all_of) {
    if (!member.reference) {
      absorb(merge_with_bases(walk, member, bases, depth + 1), properties, required);
      continue;
    }
    const Schema* component = openapi::component_by_last_segment(walk.state.component_schemas, *member.reference);
    if (component == nullptr) continue;
    const std::string type_name = openapi::schema_ref_type_name(*member.reference);
    if (!is_union_schema(*component)) {
      auto [known, inserted] = walk.conflicts.try_emplace(*member.reference, false);
      if (inserted) known->second = base_fields_conflict(walk.state, type_name, *component, walk.existing_fields);
      if (!known->second) {
        bases.push_back(type_name);
        continue;
      }
    }
    const std::pair<std::string, unsigned> key{std::string(openapi::last_segment(*member.reference)), depth + 1};
    auto found = walk.merged.find(key);
    if (found == walk.merged.end()) {
      std::vector<std::string> found_bases;
      Schema merged = merge_with_bases(walk, *component, found_bases, depth + 1);
      found = walk.merged.emplace(key, std::make_pair(std::move(merged), std::move(found_bases))).first;
    }
    for (const std::string& base : found->second.second) bases.push_back(base);
    absorb(found->second.first, properties, required);
  }
  finish_merge(copy, schema, std::move(properties), std::move(required));
  return copy;
}

}  // namespace

Schema merge_all_of_with_bases(LoweringState& state, const Schema& schema,
                               const std::vector<ModelField>& existing_fields, std::vector<std::string>& bases,
                               unsigned depth) {
  WithBasesWalk walk{state, existing_fields, {}, {}};
  return merge_with_bases(walk, schema, bases, depth);
}

std::vector<Schema> flatten_all_of_members(std::span<const Schema> members) {
  std::vector<Schema> flattened;
  for (const Schema& member : members) {
    if (member.all_of && !member.reference && !member.one_of && !member.any_of) {
      for (Schema& inner : flatten_all_of_members(*member.all_of)) flattened.push_back(std::move(inner));
      Schema rest = copy_without_all_of(member);
      if (has_properties(rest) || required_non_empty(rest)) flattened.push_back(std::move(rest));
    } else {
      flattened.push_back(member);
    }
  }
  return flattened;
}

bool base_fields_conflict(LoweringState& state, std::string_view base_type_name, const Schema& base_schema,
                          const std::vector<ModelField>& existing_fields) {
  const Schema merged = merge_all_of(base_schema, *state.component_schemas, 0, state.merge_memo.get());
  std::vector<ModelField> base_fields;
  build_model_fields(state, base_type_name, merged, required_of(merged), base_fields);
  for (const ModelField& base : base_fields) {
    const ModelField* own = field_named(existing_fields, base.wire_name);
    if (own != nullptr && !compatible(*own, base)) return true;
  }
  return false;
}

namespace {

// The working schema: nested allOf members flattened, inline members inheriting from the referenced ones. Either
// the schema itself or the changed copy in `owned`.
const Schema& working_schema(const Schema& schema, const ComponentSchemas& components, std::optional<Schema>& owned) {
  if (!schema.all_of) return schema;
  const Schema* working = &schema;
  bool nested = false;
  for (const Schema& member : *schema.all_of) nested = nested || (!member.reference && member.all_of);
  if (nested) {
    owned = schema;
    owned->all_of.emplace(flatten_all_of_members(*schema.all_of));
    working = &*owned;
  }
  std::vector<Schema> members = *working->all_of;
  if (inherit_inline_properties(members, components)) {
    if (!owned) owned = schema;
    owned->all_of.emplace(std::move(members));
    working = &*owned;
  }
  return *working;
}

// The schema's required names, then those of its allOf members that declare properties.
std::vector<std::string> required_names(const Schema& schema, std::span<const Schema> all_of) {
  std::vector<std::string> required = required_of(schema);
  for (const Schema& member : all_of) {
    if (has_properties(member)) {
      for (const std::string& entry : required_of(member)) required.push_back(entry);
    }
  }
  return required;
}

// The property names of the schema and of its inline allOf members.
std::unordered_set<std::string> own_property_names(const Schema& schema, std::span<const Schema> all_of) {
  std::unordered_set<std::string> own_names;
  for (const auto& [key, value] : schema.properties.values) own_names.insert(key);
  for (const Schema& member : all_of) {
    if (member.reference) continue;
    for (const auto& [key, value] : member.properties.values) own_names.insert(key);
  }
  return own_names;
}

// The referenced allOf members that are not unions.
std::vector<BaseEntry> base_entries(std::span<const Schema> all_of, const ComponentSchemas& components,
                                    MergeMemo* memo) {
  std::vector<BaseEntry> entries;
  for (const Schema& member : all_of) {
    if (!member.reference) continue;
    const Schema* component = openapi::component_by_last_segment(&components, *member.reference);
    if (component == nullptr || is_union_schema(*component)) continue;
    entries.push_back({openapi::schema_ref_type_name(*member.reference),
                       merged_component(components, memo, std::string(openapi::last_segment(*member.reference)), 0),
                       component});
  }
  return entries;
}

// Two bases declare a property of the same name.
bool bases_share_a_property(const std::vector<BaseEntry>& entries) {
  std::unordered_map<std::string, std::size_t> first_entry;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (const auto& [key, value] : entries[i].merged->properties.values) {
      auto [at, inserted] = first_entry.emplace(key, i);
      if (!inserted && at->second != i) return true;
    }
  }
  return false;
}

// Whether to flatten the bases, some or all of them, and which refer back to the model.
struct Flattening {
  std::vector<bool> refers_back;  // by base entry
  bool flatten = false;
  bool flatten_all = false;
  bool too_wide = false;  // flattened since a class of so many bases would take too long to create
};

// The most bases a model class takes. Creating a pydantic class grows faster than the square of its bases (250
// took seconds to import, 1,000 never finished); up to this many, importing the model takes a few milliseconds.
constexpr std::size_t kMostBases = 32;

Flattening choose_flattening(const std::vector<BaseEntry>& entries, const std::string& name,
                             std::span<const Schema> all_of, const std::unordered_set<std::string>& own_names,
                             const ComponentSchemas& components, MergeMemo* memo,
                             const base::DepartureOptions& departures) {
  Flattening choice;
  choice.refers_back.assign(entries.size(), false);
  bool any_refers_back = false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    choice.refers_back[i] = schema_refers_to_type(*entries[i].candidate, name, components, memo);
    any_refers_back = any_refers_back || choice.refers_back[i];
  }
  if (entries.size() > kMostBases && departs(departures, base::Departure::kWideAllOfFlattened)) {
    choice.flatten = choice.flatten_all = choice.too_wide = true;
  } else if (any_refers_back || openapi::any_schema_declares_null(all_of) || bases_share_a_property(entries)) {
    choice.flatten = choice.flatten_all = true;
  } else if (!own_names.empty()) {
    for (const BaseEntry& entry : entries) {
      for (const auto& [key, value] : entry.merged->properties.values) {
        choice.flatten = choice.flatten || own_names.contains(key);
      }
    }
  }
  return choice;
}

// The fields of the inline allOf members: a union member gives the properties of its branches; with bases, a
// string enumeration property without a description takes that of the same property of a base.
void inline_member_fields(LoweringState& state, const std::string& name, std::span<const Schema> all_of,
                          const std::vector<BaseEntry>& entries, const std::vector<std::string>& required,
                          std::vector<ModelField>& fields) {
  const ComponentSchemas& components = *state.component_schemas;
  for (const Schema& member : all_of) {
    if (member.reference) continue;
    if (member.one_of && infer_discriminant_property(member, &components, true)) continue;
    if (const std::vector<Schema>* branches = one_of_else_any_of(member)) {
      Schema collected;
      for (const Schema& branch : *branches) {
        for (const auto& [key, value] : branch.properties.values) {
          if (!only_forbids_itself(value)) collected.properties.values.insert_or_assign(key, value);
        }
      }
      if (!collected.properties.values.empty()) {
        build_model_fields(state, name, collected, {}, fields);
        continue;
      }
    }
    if (!entries.empty()) {
      Schema described = member;
      bool changed = false;
      for (auto& [key, property] : described.properties.values) {
        if (property.description || !openapi::string_enum_values(property)) continue;
        for (const BaseEntry& entry : entries) {
          const Schema* same = entry.merged->properties.values.get(key);
          if (same != nullptr && same->description) {
            property.description = same->description;
            changed = true;
            break;
          }
        }
      }
      build_model_fields(state, name, changed ? described : member, required, fields);
    } else {
      build_model_fields(state, name, member, required, fields);
    }
  }
}

// The fields of the referenced oneOf parents of a schema with properties: each branch component's, merged.
void one_of_parent_fields(LoweringState& state, const std::string& name, const Schema& schema,
                          std::span<const Schema> all_of, std::vector<ModelField>& fields) {
  if (!has_properties(schema)) return;
  const ComponentSchemas& components = *state.component_schemas;
  for (const Schema& member : all_of) {
    if (!member.reference) continue;
    const Schema* parent = openapi::component_by_last_segment(&components, *member.reference);
    if (parent == nullptr || !first_type_is(*parent, "object") || has_properties(*parent) || !parent->one_of ||
        parent->one_of->empty())
      continue;
    for (const Schema& branch : *parent->one_of) {
      if (!branch.reference) continue;
      const std::string branch_name(openapi::last_segment(*branch.reference));
      const Schema* merged = merged_component(components, state.merge_memo.get(), branch_name, 0);
      if (merged != nullptr) build_model_fields(state, name, *merged, {}, fields);
    }
  }
}

// Each field the example object has a member for takes that member as its example literal.
void apply_model_example(const json::Value& example, std::vector<ModelField>& fields) {
  for (ModelField& field : fields) {
    const json::Value* value = example.as_object().get(field.wire_name);
    if (value == nullptr) continue;
    if (std::optional<ExampleLiteral> literal = ExampleLiteral::of_python(*value, false)) {
      field.example = std::move(literal);
    }
  }
}

// The model's bases, its fields settled against them: a flattened base's fields merge into the model's (those
// the model covers compatibly are dropped from its own); of the bases not flattened, one whose fields conflict
// with the model's is merged in with its own bases, which the model takes in its place.
std::vector<std::string> settle_bases(LoweringState& state, const std::vector<BaseEntry>& entries,
                                      const Flattening& choice, std::vector<ModelField>& fields) {
  std::vector<std::vector<ModelField>> base_fields(entries.size());
  std::vector<bool> conflicting(entries.size(), false);
  if (choice.flatten) {
    std::unordered_set<std::string> covered;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      build_model_fields(state, entries[i].type_name, *entries[i].merged, required_of(*entries[i].merged),
                         base_fields[i]);
      for (const ModelField& base : base_fields[i]) {
        const ModelField* own = field_named(fields, base.wire_name);
        if (own == nullptr) continue;
        if (compatible(*own, base)) covered.insert(base.wire_name);
        else conflicting[i] = true;
      }
    }
    std::erase_if(fields, [&](const ModelField& field) { return covered.contains(field.wire_name); });
  }

  std::vector<std::string> bases;
  bool any_conflicting = false;
  for (bool entry_conflicts : conflicting) any_conflicting = any_conflicting || entry_conflicts;
  if (!choice.flatten_all && !any_conflicting) {
    for (const BaseEntry& entry : entries) bases.push_back(entry.type_name);
  } else if (!choice.flatten_all) {
    std::vector<std::string> nested_bases;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!conflicting[i]) {
        bases.push_back(entries[i].type_name);
        continue;
      }
      const Schema merged = merge_all_of_with_bases(state, *entries[i].candidate, fields, nested_bases, 0);
      std::vector<ModelField> flattened;
      build_model_fields(state, entries[i].type_name, merged, required_of(merged), flattened);
      merge_flattened(fields, std::move(flattened));
    }
    for (std::string& nested : nested_bases) {
      if (!contains_name(bases, nested)) bases.push_back(std::move(nested));
    }
  } else {
    for (std::vector<ModelField>& flattened : base_fields) merge_flattened(fields, std::move(flattened));
  }
  return bases;
}

// Drops the enumerations created since the first `noted` definitions that no field mentions, unless a definition
// that stays names one: an inline object of a flattened base keeps the enumerations it imports.
void drop_unmentioned_enums(LoweringState& state, std::size_t noted, const std::vector<ModelField>& fields) {
  std::set<std::string> mentioned;
  for (const ModelField& field : fields) collect_type_names(field.type_ref, mentioned);
  for (std::size_t i = noted; i < state.definitions.size(); ++i) collect_definition_names(state.definitions[i], mentioned);
  std::size_t kept = noted;
  for (std::size_t i = noted; i < state.definitions.size(); ++i) {
    const Enum* enumeration = std::get_if<Enum>(&state.definitions[i]);
    if (enumeration != nullptr && !mentioned.contains(enumeration->type_name)) continue;
    if (kept != i) state.definitions[kept] = std::move(state.definitions[i]);
    ++kept;
  }
  state.definitions.erase(state.definitions.begin() + static_cast<std::ptrdiff_t>(kept), state.definitions.end());
}

}  // namespace

void build_model(LoweringState& state, std::string_view type_name, std::string module_name, const Schema& schema,
                 std::optional<std::string> docstring) {
  const std::string name(type_name);
  const ComponentSchemas& components = *state.component_schemas;
  // No class can extend a string, an enum or a union: the name stands for the value itself.
  if (std::optional<TypeRef> value = all_of_value_type(schema, components, nullable_chains(state))) {
    push_alias(state, name, std::move(module_name), std::move(*value), std::move(docstring));
    return;
  }
  if (!state.built_model_names.insert(name).second) return;
  MergeMemo* memo = state.merge_memo.get();

  std::optional<Schema> owned;
  const Schema& w = working_schema(schema, components, owned);
  const std::span<const Schema> all_of = members_of(w.all_of);
  const std::vector<std::string> required = required_names(w, all_of);
  const std::vector<BaseEntry> entries = base_entries(all_of, components, memo);
  const Flattening choice =
      choose_flattening(entries, name, all_of, own_property_names(w, all_of), components, memo, state.departures);

  std::vector<ModelField> fields;
  inline_member_fields(state, name, all_of, entries, required, fields);
  build_model_fields(state, name, w, required, fields);
  one_of_parent_fields(state, name, w, all_of, fields);
  const json::Value* example = example_object(w);
  if (example != nullptr) apply_model_example(*example, fields);

  // The definitions so far: enumerations added after these are dropped below unless a field mentions them.
  const std::size_t noted = state.definitions.size();
  std::vector<std::string> bases = settle_bases(state, entries, choice, fields);
  std::vector<std::string> cyclic_bases;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (choice.refers_back[i]) cyclic_bases.push_back(entries[i].type_name);
  }
  drop_unmentioned_enums(state, noted, fields);

  Model model;
  model.type_name = name;
  model.module_name = std::move(module_name);
  model.bases = std::move(bases);
  model.cyclic_bases = std::move(cyclic_bases);
  model.fields = std::move(fields);
  model.docstring = std::move(docstring);
  model.wide_all_of_flattened = choice.too_wide;
  if (example != nullptr) {
    for (const auto& [key, value] : example->as_object()) model.example_keys.insert(key);
  }
  state.definitions.emplace_back(std::move(model));
  state.built_model_names.erase(name);
}

}  // namespace tolvane::ir
