// Variant fields that name a type no definition makes take the type of their model's own field.
#include "ir/api/variant_field_types.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "ir/api/type_ref_names.h"

namespace tolvane::ir {

namespace {

struct WrittenTypes {
  std::set<std::string> names;                  // every type and variant class the SDK writes
  std::map<std::string, const Model*> models;   // by type name

  bool writes_all(const TypeRef& type) const {
    std::set<std::string> mentioned;
    collect_type_ref_names(type, mentioned);
    for (const std::string& name : mentioned) {
      if (!names.contains(name)) return false;
    }
    return true;
  }

  // The field of that wire name in the model or, breadth first, its bases.
  const ModelField* model_field(const std::string& model_name, const std::string& wire_name) const {
    std::vector<std::string> pending = {model_name};
    std::set<std::string> seen;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      if (!seen.insert(pending[i]).second) continue;
      const auto found = models.find(pending[i]);
      if (found == models.end()) continue;
      for (const ModelField& field : found->second->fields) {
        if (field.wire_name == wire_name) return &field;
      }
      pending.insert(pending.end(), found->second->bases.begin(), found->second->bases.end());
    }
    return nullptr;
  }
};

void note(const TypeDefinition& definition, WrittenTypes& written) {
  written.names.insert(type_name_of(definition));
  if (const auto* model = std::get_if<Model>(&definition)) written.models.emplace(model->type_name, model);
  if (const auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) {
    for (const DiscriminatedVariant& variant : union_type->variants) written.names.insert(variant.class_name);
  }
}

void retarget(DiscriminatedUnion& union_type, const WrittenTypes& written) {
  for (std::size_t i = 0; i < union_type.variants.size(); ++i) {
    DiscriminatedVariant& variant = union_type.variants[i];
    if (variant.value_wrapper) continue;
    const std::string* model_name = variant.referenced_type ? &*variant.referenced_type : nullptr;
    if (model_name == nullptr && i < union_type.variant_models.size()) model_name = &union_type.variant_models[i];
    if (model_name == nullptr) continue;
    for (ModelField& field : variant.fields) {
      if (written.writes_all(field.type_ref)) continue;
      const ModelField* own = written.model_field(*model_name, field.wire_name);
      if (own != nullptr && written.writes_all(own->type_ref)) field.type_ref = own->type_ref;
    }
  }
}

}  // namespace

void retarget_unwritten_variant_field_types(std::vector<TypeDefinition>& root,
                                            std::vector<NamespacedType>& namespaced) {
  // Only unions are retargeted: without one, the names of every type need not be gathered.
  const auto is_union = [](const TypeDefinition& definition) {
    return std::holds_alternative<DiscriminatedUnion>(definition);
  };
  if (std::none_of(root.begin(), root.end(), is_union) &&
      std::none_of(namespaced.begin(), namespaced.end(),
                   [&](const NamespacedType& type) { return is_union(type.definition); })) {
    return;
  }
  WrittenTypes written;
  for (const TypeDefinition& definition : root) note(definition, written);
  for (const NamespacedType& type : namespaced) note(type.definition, written);
  // Unions and models are distinct definitions, so the models read stay as they are while unions change.
  const auto visit = [&](TypeDefinition& definition) {
    if (auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) retarget(*union_type, written);
  };
  for (TypeDefinition& definition : root) visit(definition);
  for (NamespacedType& type : namespaced) visit(type.definition);
}

}  // namespace tolvane::ir
