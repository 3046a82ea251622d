// Model bases Python can build a class on.
#include "ir/api/model_bases.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ir/api/body_namespacing.h"
#include "ir/types/strongly_connected_groups.h"

namespace tolvane::ir {
namespace {

class Definitions {
 public:
  explicit Definitions(LoweredApi& api) {
    for (TypeDefinition& definition : api.type_definitions) add(definition);
    for (NamespacedType& namespaced : api.namespaced_types) add(namespaced.definition);
  }

  std::vector<TypeDefinition*>& all() { return all_; }

  // The definition a name stands for; the first of same-named ones (the root one).
  TypeDefinition* find(const std::string& name) const {
    const auto found = by_name_.find(name);
    return found == by_name_.end() ? nullptr : found->second;
  }

  // The model a name stands for through aliases of a bare name, however long their chain; null for any other
  // type and for a chain of aliases that comes back to itself. Each definition's answer is kept, so that many
  // models on one long chain walk it once.
  Model* model_behind(const std::string& name) {
    std::vector<const TypeDefinition*> walked;
    Model* found = nullptr;
    for (TypeDefinition* definition = find(name); definition != nullptr && walked.size() <= all_.size();) {
      if (const auto known = behind_.find(definition); known != behind_.end()) {
        found = known->second;
        break;
      }
      walked.push_back(definition);
      if ((found = std::get_if<Model>(definition)) != nullptr) break;
      const Alias* alias = std::get_if<Alias>(definition);
      const NamedType* named = alias == nullptr ? nullptr : alias->target.get_if<NamedType>();
      definition = named == nullptr ? nullptr : find(named->name);
    }
    for (const TypeDefinition* definition : walked) behind_.insert_or_assign(definition, found);
    return found;
  }

  // A definition changed from a model into an alias: the answers kept may name it.
  void forget_models_behind() { behind_.clear(); }

 private:
  void add(TypeDefinition& definition) {
    all_.push_back(&definition);
    by_name_.try_emplace(type_name_of(definition), &definition);
  }

  std::vector<TypeDefinition*> all_;
  std::unordered_map<std::string, TypeDefinition*> by_name_;
  std::unordered_map<const TypeDefinition*, Model*> behind_;
};

// Every model the model's bases lead to, through aliases, the model itself excepted.
std::unordered_set<const Model*> ancestors(Definitions& definitions, const Model& model) {
  std::unordered_set<const Model*> seen;
  std::vector<const Model*> pending{&model};
  while (!pending.empty()) {
    const Model* current = pending.back();
    pending.pop_back();
    for (const std::string& base : current->bases) {
      const Model* found = definitions.model_behind(base);
      if (found != nullptr && found != &model && seen.insert(found).second) pending.push_back(found);
    }
  }
  return seen;
}

// True when a base of no model was settled: dropped, or the model made an alias of it.
bool settle_bases_of_no_model(Definitions& definitions, TypeDefinition& definition) {
  Model& model = std::get<Model>(definition);
  std::vector<std::string> kept;
  std::vector<std::string> dropped;
  for (std::string& base : model.bases) {
    const bool no_model = definitions.find(base) != nullptr && definitions.model_behind(base) == nullptr;
    (no_model ? dropped : kept).push_back(std::move(base));
  }
  model.bases = std::move(kept);
  if (dropped.empty()) return false;
  if (model.fields.empty() && model.bases.empty()) {
    Alias alias{std::move(model.type_name), std::move(model.module_name), std::move(model.docstring),
                TypeRef::named(dropped.front())};
    definition = std::move(alias);
    definitions.forget_models_behind();
  }
  return true;
}

// Drops a base whose model an earlier base names too, or that another base has among its ancestors.
void drop_repeated_bases(Definitions& definitions, Model& model) {
  if (model.bases.size() < 2) return;
  std::vector<const Model*> behind;
  std::vector<std::unordered_set<const Model*>> above;
  for (const std::string& base : model.bases) {
    behind.push_back(definitions.model_behind(base));
    above.push_back(behind.back() != nullptr ? ancestors(definitions, *behind.back()) : std::unordered_set<const Model*>{});
  }
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < model.bases.size(); ++i) {
    bool repeated = false;
    for (std::size_t j = 0; j < model.bases.size() && !repeated && behind[i] != nullptr; ++j) {
      if (j == i || behind[j] == nullptr) continue;
      repeated = (j < i && behind[j] == behind[i]) || above[j].contains(behind[i]);
    }
    if (!repeated) kept.push_back(model.bases[i]);
  }
  model.bases = std::move(kept);
}

// The names each definition refers to, bases included.
std::vector<std::string> references_of(const TypeDefinition& definition) {
  const std::set<std::string> names = definition_references(definition);
  std::vector<std::string> references(names.begin(), names.end());
  if (const Model* model = std::get_if<Model>(&definition)) {
    references.insert(references.end(), model->bases.begin(), model->bases.end());
    references.insert(references.end(), model->cyclic_bases.begin(), model->cyclic_bases.end());
  }
  return references;
}

// The strongly connected components of the reference graph over the definitions' names: two names share one
// exactly when each reaches the other.
class ReferenceComponents {
 public:
  explicit ReferenceComponents(const std::vector<TypeDefinition*>& definitions) {
    for (const TypeDefinition* definition : definitions) id_of(type_name_of(*definition));
    edges_.resize(ids_.size());
    for (const TypeDefinition* definition : definitions) {
      const std::size_t from = ids_.at(type_name_of(*definition));
      for (const std::string& reference : references_of(*definition)) {
        if (const auto found = ids_.find(reference); found != ids_.end()) edges_[from].push_back(found->second);
      }
    }
    component_ = strongly_connected_groups(edges_).group_of;
  }

  bool same_component(const std::string& a, const std::string& b) const {
    const auto first = ids_.find(a);
    const auto second = ids_.find(b);
    return first != ids_.end() && second != ids_.end() && component_[first->second] == component_[second->second];
  }

 private:
  void id_of(const std::string& name) { ids_.try_emplace(name, ids_.size()); }

  std::unordered_map<std::string, std::size_t> ids_;
  std::vector<std::vector<std::size_t>> edges_;
  std::vector<std::size_t> component_;
};

// The fields of a model and of its ancestors, nearest first, each wire name once.
void gather_fields(Definitions& definitions, const Model& model, std::vector<ModelField>& fields,
                   std::unordered_set<const Model*>& visited) {
  if (!visited.insert(&model).second) return;
  for (const ModelField& field : model.fields) {
    const bool present = std::any_of(fields.begin(), fields.end(),
                                     [&](const ModelField& own) { return own.wire_name == field.wire_name; });
    if (!present) fields.push_back(field);
  }
  for (const std::string& base : model.bases) {
    if (const Model* found = definitions.model_behind(base)) gather_fields(definitions, *found, fields, visited);
  }
}

// A base that reaches back to the model: its module would import the model's module, which imports it first.
void flatten_bases_on_cycles(Definitions& definitions, const ReferenceComponents& components, Model& model) {
  std::vector<std::string> kept;
  std::vector<std::string> flattened;
  for (std::string& base : model.bases) {
    (components.same_component(base, model.type_name) ? flattened : kept).push_back(std::move(base));
  }
  model.bases = std::move(kept);
  for (const std::string& base : flattened) {
    std::unordered_set<const Model*> visited{&model};
    if (const Model* found = definitions.model_behind(base)) gather_fields(definitions, *found, model.fields, visited);
    model.cyclic_bases.push_back(base);
  }
}

}  // namespace

void settle_model_bases(LoweredApi& api) {
  Definitions definitions(api);
  // A model made an alias may be another model's base in turn.
  bool changed = true;
  while (changed) {
    changed = false;
    for (TypeDefinition* definition : definitions.all()) {
      if (std::holds_alternative<Model>(*definition) && !std::get<Model>(*definition).bases.empty()) {
        changed = settle_bases_of_no_model(definitions, *definition) || changed;
      }
    }
  }
  bool any_bases = false;
  for (TypeDefinition* definition : definitions.all()) {
    Model* model = std::get_if<Model>(definition);
    if (model == nullptr || model->bases.empty()) continue;
    drop_repeated_bases(definitions, *model);
    any_bases = true;
  }
  if (!any_bases) return;
  const ReferenceComponents components(definitions.all());
  for (TypeDefinition* definition : definitions.all()) {
    Model* model = std::get_if<Model>(definition);
    if (model != nullptr && !model->bases.empty()) flatten_bases_on_cycles(definitions, components, *model);
  }
}

}  // namespace tolvane::ir
