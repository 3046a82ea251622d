// Shape predicates of raw schemas and the type-name maps built from them.
#include "document_refusals/raw/schema_shapes.h"

#include <optional>
#include <utility>

#include "document_refusals/raw/declared_type_name.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/schema_members.h"
#include "document_refusals/raw/schema_type_name.h"
#include "json/json_pointer.h"
#include "naming/words.h"
#include "openapi/query/reference_text.h"

namespace tolvane::document_refusals {

namespace {

bool is_null_typed(const json::Value& value) { return value.is_object() && text_member_is(value, "type", "null"); }

// An array with more than one element that is not typed "null".
bool has_several_live_members(const json::Value* members) {
  if (members == nullptr || !members->is_array()) return false;
  std::size_t live = 0;
  for (const json::Value& item : members->as_array()) live += is_null_typed(item) ? 0 : 1;
  return live > 1;
}

bool is_union_node(const json::Value& schema) {
  const json::Array* one_of = array_member(schema, "oneOf");
  const json::Array* any_of = array_member(schema, "anyOf");
  return (one_of != nullptr && one_of->size() > 1) || (any_of != nullptr && any_of->size() >= 2);
}

}  // namespace

SchemaShapes::SchemaShapes(const json::Value& document)
    : document_(document),
      object_like_refs_([this](std::string_view reference) { return expand_object_like(reference); }),
      growth_refs_([this](std::string_view reference) { return expand_growth(reference); }) {}

const json::Value* SchemaShapes::target_of(std::string_view reference) {
  auto [it, inserted] = targets_.try_emplace(reference, nullptr);
  if (inserted) it->second = json::follow_local_reference(document_, reference);
  return it->second;
}

bool SchemaShapes::object_like_inline(const json::Value& schema, std::vector<ReferenceExpansion::Edge>& references) {
  if (!schema.is_object()) return false;
  if (const std::string* reference = text_member(schema, "$ref")) {
    references.push_back({*reference, 0});
    return false;
  }
  const bool has_enum = has_member(schema, "enum");
  const SchemaTypeName type = schema_type_name(schema);
  if (has_enum) return false;
  if (type.readable && type.name && is_known_type_but_object(*type.name)) return false;
  if (object_member(schema, "properties") != nullptr) return true;
  if (has_member(schema, "oneOf") || has_member(schema, "anyOf")) return false;
  const json::Array* all_of = array_member(schema, "allOf");
  if (all_of == nullptr) return false;
  bool found = false;
  for (const json::Value& item : *all_of) found = object_like_inline(item, references) || found;
  return found;
}

ReferenceExpansion SchemaShapes::expand_object_like(std::string_view reference) {
  ReferenceExpansion expansion;
  const json::Value* target = target_of(reference);
  if (target != nullptr) expansion.answers_yes = object_like_inline(*target, expansion.edges);
  return expansion;
}

bool SchemaShapes::object_like(const json::Value& schema) {
  std::vector<ReferenceExpansion::Edge> references;
  if (object_like_inline(schema, references)) return true;
  for (const ReferenceExpansion::Edge& edge : references) {
    if (object_like_refs_.reaches(edge.reference)) return true;
  }
  return false;
}

bool SchemaShapes::model_like(const json::Value& schema) {
  if (!schema.is_object() || has_member(schema, "enum") || has_member(schema, "const")) return false;
  const SchemaTypeName type = schema_type_name(schema);
  if (type.readable && type.name && is_known_type_but_object(*type.name)) return false;
  if (object_like(schema)) return true;
  return has_several_live_members(member(schema, "oneOf")) || has_several_live_members(member(schema, "anyOf"));
}

bool SchemaShapes::all_refs_object_like(std::span<const json::Value> schemas) {
  if (schemas.size() < 2) return false;
  for (const json::Value& schema : schemas) {
    const std::string* reference = text_member(schema, "$ref");
    if (reference == nullptr || target_of(*reference) == nullptr) return false;
    if (!object_like(schema)) return false;
  }
  return true;
}

void SchemaShapes::collect_growth_edges(const json::Value& schema, bool inside_allof,
                                        std::vector<ReferenceExpansion::Edge>& edges) {
  if (is_marked_ignored(schema) || !schema.is_object()) return;
  const SchemaMembers members(schema.as_object());
  if (const std::string* reference = as_text(members.reference)) {
    const json::Value* target = target_of(*reference);
    if (target == nullptr) return;
    std::uint32_t weight = 0;
    if (openapi::ref_points_into_component(*reference)) {
      weight = 1;
    } else if (inside_allof && is_union_node(*target) && !object_like(*target)) {
      weight = 1;
    }
    edges.push_back({*reference, weight});
    return;
  }
  if (const json::Object* properties = as_object(members.properties)) {
    for (const auto& [name, property] : *properties) collect_growth_edges(property, false, edges);
  }
  if (members.items != nullptr) collect_growth_edges(*members.items, false, edges);
  if (members.additional_properties != nullptr) collect_growth_edges(*members.additional_properties, false, edges);
  for (const auto& [list, in_all_of] : {std::pair{as_array(members.all_of), true},
                                        std::pair{as_array(members.one_of), false},
                                        std::pair{as_array(members.any_of), false}}) {
    if (list == nullptr) continue;
    for (const json::Value& item : *list) collect_growth_edges(item, in_all_of, edges);
  }
}

ReferenceExpansion SchemaShapes::expand_growth(std::string_view reference) {
  ReferenceExpansion expansion;
  if (const json::Value* target = target_of(reference)) {
    collect_growth_edges(*target, false, expansion.edges);
  }
  return expansion;
}

bool SchemaShapes::union_reaches_growing_cycle(const json::Value& schema) {
  std::vector<ReferenceExpansion::Edge> edges;
  collect_growth_edges(schema, false, edges);
  for (const ReferenceExpansion::Edge& edge : edges) {
    if (growth_refs_.reaches(edge.reference)) return true;
  }
  return false;
}

namespace {

// A list of several members that are not typed "null" (null when absent or no list).
bool has_live_union(const json::Value* list) {
  const json::Array* members = as_array(list);
  return members != nullptr && !members->empty() && has_several_live_members(list);
}

// The maps being built; either may be null. One walk serves both: a property named in one mode only is
// walked for the other mode too, but below a property that may name no inline type nothing is added.
struct NameMaps {
  TypeNameMap* object;
  TypeNameMap* model;
  std::vector<std::pair<std::size_t, std::string>>* named_defaults = nullptr;
  std::size_t component = 0;
  TypeNaming naming = TypeNaming::FromKeys;
};

void add_inline_type_names(SchemaShapes& shapes, const json::Value& schema, const std::string& parent,
                           NameMaps maps) {
  if (is_marked_ignored(schema) || !schema.is_object()) return;
  const SchemaMembers members(schema.as_object());
  if (const json::Object* properties = as_object(members.properties)) {
    for (const auto& [name, property] : *properties) {
      if (!property.is_object()) continue;  // only an object names a type
      const SchemaMembers held(property.as_object());
      if (held.reference != nullptr || is_marked_ignored(property)) continue;
      const json::Array* values = as_array(held.enum_values);
      const bool union_type = has_live_union(held.one_of) || has_live_union(held.any_of);
      const bool named_object = maps.object != nullptr && (union_type || (values != nullptr && values->size() >= 2));
      const bool enum_or_const = (values != nullptr && !values->empty()) || has_member(property, "const");
      const bool named_model = maps.model != nullptr && (union_type || enum_or_const);
      if (!named_object && !named_model && !may_name_inline_types(held)) continue;
      std::string synthesized = inline_type_name(parent, name, property, maps.naming);
      if (named_object) maps.object->insert_or_assign(synthesized, shapes.object_like(property));
      if (named_model) maps.model->insert_or_assign(synthesized, shapes.model_like(property));
      if (maps.named_defaults != nullptr && enum_or_const && held.default_value != nullptr &&
          !held.default_value->is_null()) {
        maps.named_defaults->emplace_back(maps.component, synthesized);
      }
      add_inline_type_names(shapes, property, synthesized, maps);
    }
  }
  for (const json::Value* list : {members.one_of, members.any_of, members.all_of}) {
    if (const json::Array* items = as_array(list)) {
      for (const json::Value& item : *items) add_inline_type_names(shapes, item, parent, maps);
    }
  }
}

void build_type_name_maps(SchemaShapes& shapes, NameMaps maps) {
  const json::Object* schemas = component_schemas(shapes.document());
  if (schemas == nullptr) return;
  std::size_t position = 0;
  for (const auto& [key, schema] : *schemas) {
    maps.component = position++;
    if (is_marked_ignored(schema)) continue;
    std::string name =
        maps.naming == TypeNaming::Declared ? component_type_name(key, schema) : naming::pascal_case(key);
    if (maps.object != nullptr) maps.object->insert_or_assign(name, shapes.object_like(schema));
    if (maps.model != nullptr) maps.model->insert_or_assign(name, shapes.model_like(schema));
    add_inline_type_names(shapes, schema, name, maps);
  }
}

}  // namespace

std::string inline_type_name(const std::string& parent, std::string_view property, const json::Value& schema,
                             TypeNaming naming) {
  if (naming == TypeNaming::Declared) {
    if (std::optional<std::string> given = declared_type_name_given(schema)) return std::move(*given);
  }
  return naming::pascal_words(parent + naming::pascal_case(property));
}

TypeNameMaps build_type_name_maps(SchemaShapes& shapes, TypeNaming naming) {
  TypeNameMaps maps;
  build_type_name_maps(shapes, {.object = &maps.object,
                                .model = &maps.model,
                                .named_defaults = &maps.named_defaults,
                                .naming = naming});
  return maps;
}

}  // namespace tolvane::document_refusals
