/*
 * Splits off from the root definitions the types that belong with flattened request bodies.
 * namespace_body_types first gathers what must stay: the component names and what the unflattened
 * components refer to. It then finds a group path per body, from the first JSON operation that
 * references it, and counts the fields naming each type. A worklist spreads each body's group
 * through the references of its field types and copies each type it moves. A last pass takes out
 * the field types of bodies without a group. The results are the copies appended to one list and
 * the returned set of names.
 */
#include "ir/api/body_namespacing.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "ir/api/responses.h"
#include "ir/api/type_ref_names.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "naming/words.h"
#include "openapi/query/media_types.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::ir {

namespace {

void add_field_names(const std::vector<ModelField>& fields, std::set<std::string>& names) {
  for (const ModelField& field : fields) collect_type_ref_names(field.type_ref, names);
}

// A set holds a name once however often one field's type repeats it, which is what makes the
// mention count a count of fields. Its sorted order also makes the filling of the worklist
// repeatable.
std::set<std::string> type_ref_names(const TypeRef& type) {
  std::set<std::string> names;
  collect_type_ref_names(type, names);
  return names;
}

// The first definition of each name, and the first model of each name, by position in the list. The keys are
// views of the names in the list, which does not change while the index is in use.
struct DefinitionIndex {
  explicit DefinitionIndex(const std::vector<TypeDefinition>& definitions) {
    for (std::size_t i = 0; i < definitions.size(); ++i) {
      const std::string& name = type_name_of(definitions[i]);
      // try_emplace leaves an existing entry alone, so the first definition wins over later
      // duplicates. The two maps can disagree: if an alias comes first and a model of the same
      // name later, definition() gives the alias and model() the model.
      first.try_emplace(name, &definitions[i]);
      if (const auto* model = std::get_if<Model>(&definitions[i])) first_model.try_emplace(name, model);
    }
  }
  const TypeDefinition* definition(const std::string& name) const {
    const auto found = first.find(name);
    return found == first.end() ? nullptr : found->second;
  }
  const Model* model(const std::string& name) const {
    const auto found = first_model.find(name);
    return found == first_model.end() ? nullptr : found->second;
  }

  std::unordered_map<std::string_view, const TypeDefinition*> first;
  std::unordered_map<std::string_view, const Model*> first_model;
};

// The media type whose schema names the body: "application/json", else none when "*/*" is there, else the
// first JSON-like key.
const openapi::MediaTypeDecl* json_body_media(const Content& content) {
  if (const openapi::MediaTypeDecl* json = content.get("application/json")) return json;
  if (content.contains("*/*")) return nullptr;
  for (const auto& [key, entry] : content) {
    if (openapi::is_json_media_type(key)) return &entry;
  }
  return nullptr;
}

// For each flattened body name that a JSON request body refers to, the group path of the first such
// operation in document order.
std::unordered_map<std::string, std::string> first_body_groups(const openapi::OpenApi& document,
                                                               const OrderedNames& flattened_body_names,
                                                               openapi::OwnNamingExtensions own) {
  std::unordered_map<std::string, std::string> groups;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (!operation->request_body) continue;
      const openapi::MediaTypeDecl* media = json_body_media(operation->request_body->content);
      // Only a body schema that is itself a reference can name a flattened body; an inline schema
      // has no name to look up.
      if (media == nullptr || !media->schema || !media->schema->reference) continue;
      std::string name = openapi::schema_ref_type_name(*media->schema->reference);
      // The first operation keeps the body: when two operations reference the same one, the later
      // is skipped before its group path is worked out.
      if (!flattened_body_names.contains(name) || groups.contains(name)) continue;
      groups.emplace(std::move(name), openapi::operation_group_path(*operation, path, own));
    }
  }
  return groups;
}

// The names that the component types staying at the root refer to.
std::unordered_set<std::string> kept_reference_names(const std::vector<TypeDefinition>& definitions,
                                                     const std::unordered_set<std::string>& component_names,
                                                     const OrderedNames& flattened_body_names) {
  std::unordered_set<std::string> kept;
  for (const TypeDefinition& definition : definitions) {
    const std::string& name = type_name_of(definition);
    // Flattened bodies are left out although they are components, because a reference from one of
    // them must not hold a type at the root.
    if (!component_names.contains(name) || flattened_body_names.contains(name)) continue;
    const std::set<std::string> references = definition_references(definition);
    kept.insert(references.begin(), references.end());
  }
  return kept;
}

// How many fields of flattened body models name each type directly, once per field.
std::unordered_map<std::string, unsigned> field_mention_counts(const DefinitionIndex& index,
                                                               const OrderedNames& flattened_body_names) {
  std::unordered_map<std::string, unsigned> mentions;
  for (const std::string& body : flattened_body_names.in_order()) {
    const Model* model = index.model(body);
    if (model == nullptr) continue;
    for (const ModelField& field : model->fields) {
      // A missing entry starts at zero. Two fields of the same body count as two, just like one
      // field in each of two bodies.
      for (const std::string& name : type_ref_names(field.type_ref)) ++mentions[name];
    }
  }
  return mentions;
}

}  // namespace

std::vector<std::string> inline_variant_type_names(const DiscriminatedUnion& union_definition) {
  std::vector<std::string> names;
  for (const DiscriminatedVariant& variant : union_definition.variants) {
    // For a union named Shape, an inline variant with the value "circle" gives "ShapeCircle". A
    // variant with a referenced type is skipped, as its fields are reported under their own types.
    if (!variant.referenced_type) names.push_back(union_definition.type_name + naming::pascal_case(variant.value));
  }
  return names;
}

std::set<std::string> definition_references(const TypeDefinition& definition) {
  std::set<std::string> names;
  if (const auto* model = std::get_if<Model>(&definition)) {
    add_field_names(model->fields, names);
  } else if (const auto* alias = std::get_if<Alias>(&definition)) {
    collect_type_ref_names(alias->target, names);
  } else if (const auto* union_definition = std::get_if<DiscriminatedUnion>(&definition)) {
    for (const DiscriminatedVariant& variant : union_definition->variants) add_field_names(variant.fields, names);
    // No field mentions these names, so without this line the walk would move a union and leave
    // its inline variant types behind.
    for (std::string& name : inline_variant_type_names(*union_definition)) names.insert(std::move(name));
  }
  return names;
}

std::unordered_set<std::string> namespace_body_types(const openapi::OpenApi& document,
                                                     const std::vector<TypeDefinition>& definitions,
                                                     const OrderedNames& flattened_body_names,
                                                     std::vector<NamespacedType>& namespaced,
                                                     openapi::OwnNamingExtensions own) {
  std::unordered_set<std::string> moved;
  // Without flattened bodies nothing can move, so the indexes are not built and `namespaced` is
  // left as it was.
  if (flattened_body_names.empty()) return moved;

  std::unordered_set<std::string> component_names;
  // Schema names are put in Pascal case because they are compared with type names, not with the
  // document's keys. Flattened bodies are in this set too, so a body that another body's field
  // names is not moved.
  for (const auto& entry : document.components.schemas) component_names.insert(naming::pascal_case(entry.first));
  const std::unordered_set<std::string> kept_references =
      kept_reference_names(definitions, component_names, flattened_body_names);
  const auto stays_at_root = [&](const std::string& name) {
    return component_names.contains(name) || kept_references.contains(name);
  };
  const DefinitionIndex index(definitions);
  const std::unordered_map<std::string, std::string> groups = first_body_groups(document, flattened_body_names, own);
  const std::unordered_map<std::string, unsigned> field_mentions = field_mention_counts(index, flattened_body_names);

  // From each body's fields, under the group of its first JSON operation, through what every moved type refers
  // to; last in, first out. A type moves once, so the walk ends on cyclic references too.
  struct Pending {
    // Points into `groups`, which is const and outlives the worklist, so entries share the path
    // instead of copying it.
    const std::string* group_path;
    std::string name;
  };
  std::vector<Pending> worklist;
  for (const std::string& body : flattened_body_names.in_order()) {
    const auto group = groups.find(body);
    const Model* model = index.model(body);
    if (group == groups.end() || model == nullptr) continue;
    for (const ModelField& field : model->fields) {
      for (const std::string& name : type_ref_names(field.type_ref)) {
        worklist.push_back({&group->second, name});
      }
    }
  }
  while (!worklist.empty()) {
    // Taken out before the pop, since the pushes further down may reallocate the vector and would
    // leave a reference dangling.
    Pending pending = std::move(worklist.back());
    worklist.pop_back();
    // The first entry popped for a type fixes its group. If body A leads to P, body B to Q, and
    // both P and Q refer to R, then Q is popped first, R moves under B's group, and P's later
    // entry for R is skipped.
    if (moved.contains(pending.name) || stays_at_root(pending.name)) continue;
    const auto mentions = field_mentions.find(pending.name);
    // A type named by two body fields has no single owner, so it is not moved here and the walk
    // does not go on through it. A type reached only through other types has no entry and passes,
    // as does a count of 1.
    if (mentions != field_mentions.end() && mentions->second >= 2) continue;
    const TypeDefinition* definition = index.definition(pending.name);
    // A name without a definition in the list has nothing to copy and is not reported as moved.
    if (definition == nullptr) continue;
    moved.insert(pending.name);
    // The definition is copied, so the root list stays intact; the caller must use the returned
    // names to leave the original out.
    namespaced.push_back({*definition, *pending.group_path});
    for (const std::string& name : definition_references(*definition)) {
      worklist.push_back({pending.group_path, name});
    }
  }

  // Bodies that no JSON operation sends: what their fields name directly is not generated.
  for (const std::string& body : flattened_body_names.in_order()) {
    const Model* model = index.model(body);
    if (groups.contains(body) || model == nullptr) continue;
    for (const ModelField& field : model->fields) {
      for (const std::string& name : type_ref_names(field.type_ref)) {
        // These names are returned without a copy in `namespaced`. Only direct field types are
        // taken, not what those types refer to in turn.
        if (!stays_at_root(name)) moved.insert(name);
      }
    }
  }
  return moved;
}

}  // namespace tolvane::ir
