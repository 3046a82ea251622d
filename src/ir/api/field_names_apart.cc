// Fields of one class whose wire names give one Python name.
#include "ir/api/field_names_apart.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "base/departure.h"
#include "naming/name_scope.h"

namespace tolvane::ir {

namespace {

// One wire name declared twice of one type (two parts of an allOf): a value must satisfy both, which is the one
// field with the stricter flags. Declarations of different types stay for the refusal.
// With `narrowed`, declarations of different types are one field too: the earlier declaration serves (a union
// variant's own, which narrows the one of the component it extends).
bool merged_into(ModelField& earlier, const ModelField& later, bool narrowed = false) {
  if (earlier.wire_name != later.wire_name || earlier.python_name != later.python_name ||
      (!narrowed && !(earlier.type_ref == later.type_ref))) {
    return false;
  }
  // A declaration that only adds constraints gives no type: the other's stands.
  if (narrowed && earlier.type_ref.is_primitive(PrimitiveKind::Any)) earlier.type_ref = later.type_ref;
  earlier.required = earlier.required || later.required;
  earlier.optional = earlier.optional && later.optional;
  earlier.nullable = earlier.nullable && later.nullable;
  return true;
}

// Whether no two of the fields (and `extra`) share a Python name and no field's Python name is another field's
// wire name: nearly always, and then nothing is renamed or merged.
bool python_names_distinct(const std::vector<ModelField>& fields, const ModelField* extra) {
  std::vector<std::string_view> names;
  std::unordered_set<std::string_view> wires;
  names.reserve(fields.size() + 1);
  for (const ModelField& field : fields) {
    names.emplace_back(field.python_name);
    wires.insert(field.wire_name);
  }
  if (extra != nullptr) {
    names.emplace_back(extra->python_name);
    wires.insert(extra->wire_name);
  }
  for (const ModelField& field : fields) {
    if (field.python_name != field.wire_name && wires.contains(field.python_name)) return false;
  }
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) == names.end();
}

// `extra` is a field the class writes before them (a variant's discriminant). A field whose wire name is the
// contested Python name keeps it, and no field is named like another field's wire name: the model fills fields by
// Python name as well as by wire name, so such a key would fill both fields. The others take trailing underscores
// in class order, under an alias of their own wire name.
void name_apart(std::vector<ModelField>& fields, const ModelField* extra, bool narrowed = false) {
  if (fields.size() < 2 && extra == nullptr) return;
  if (python_names_distinct(fields, extra)) return;
  // Copies: the fields move below.
  std::unordered_set<std::string> wires;
  for (const ModelField& field : fields) wires.insert(field.wire_name);
  if (extra != nullptr) wires.insert(extra->wire_name);
  // Whether `name` is left to another field: the wire name of another field.
  const auto others = [&](const ModelField& field, std::string_view name) {
    return name != field.wire_name && wires.contains(std::string(name));
  };
  // Python name -> the index of its field, or none for `extra`; the same names as a scope to name apart from.
  std::map<std::string, std::optional<std::size_t>, std::less<>> by_python;
  naming::NameScope taken;
  if (extra != nullptr) {
    by_python.emplace(extra->python_name, std::nullopt);
    taken.reserve(extra->python_name);
  }
  std::vector<ModelField> kept;
  kept.reserve(fields.size());
  for (ModelField& field : fields) {
    const auto found = by_python.find(field.python_name);
    const ModelField* earlier = found == by_python.end() ? nullptr : found->second ? &kept[*found->second] : extra;
    if (earlier != nullptr && earlier->wire_name == field.wire_name) {
      if (found->second && merged_into(kept[*found->second], field, narrowed)) continue;
    } else if (earlier != nullptr || others(field, field.python_name)) {
      field.python_name =
          taken.underscored(field.python_name, [&](std::string_view name) { return others(field, name); });
      field.named_apart = true;
    }
    by_python.emplace(field.python_name, kept.size());
    taken.reserve(field.python_name);
    kept.push_back(std::move(field));
  }
  fields = std::move(kept);
}

using WireNames = std::unordered_set<std::string_view>;
using InheritedNames = std::map<std::string, std::string, std::less<>>;

// A class's own fields (and `extra`, a field it writes before them) beside the fields it inherits (Python name ->
// wire name) and the wire names of the fields of the classes below it. An own field named like an inherited one
// under another wire name, or like another field's wire name here or below, takes trailing underscores, repeated
// while the name is still one of those.
void name_apart_from_inherited(std::vector<ModelField>& fields, const ModelField* extra,
                               const InheritedNames& inherited, const WireNames* wires_below) {
  if (inherited.empty() && wires_below == nullptr) return;
  WireNames wires;
  naming::NameScope taken;
  for (const auto& [python_name, wire_name] : inherited) wires.insert(wire_name);
  if (extra != nullptr) {
    wires.insert(extra->wire_name);
    taken.reserve(extra->python_name);
  }
  for (const ModelField& field : fields) {
    wires.insert(field.wire_name);
    taken.reserve(field.python_name);
  }
  const auto others = [&](const ModelField& field, std::string_view name) {
    return name != field.wire_name && (wires.contains(name) || (wires_below != nullptr && wires_below->contains(name)));
  };
  for (ModelField& field : fields) {
    const auto found = inherited.find(field.python_name);
    const bool hides = found != inherited.end() && found->second != field.wire_name;
    if (!hides && !others(field, field.python_name)) continue;
    // The field's own name is taken, so it takes at least one underscore.
    field.python_name = taken.underscored(
        field.python_name, [&](std::string_view name) { return inherited.contains(name) || others(field, name); });
    field.named_apart = true;
  }
}

// A union's variant classes extend the class of its own fields, under the rule of one class: a base field named
// like the wire name of a variant's field is named apart in the base, which only the union's variants extend, and
// a variant's field named like a base field under another wire name, or like its wire name, in the variant.
void name_variants_apart_from_base(DiscriminatedUnion& union_type, const ModelField& discriminant) {
  if (union_type.base_fields.empty()) return;
  WireNames below{discriminant.wire_name};
  for (const DiscriminatedVariant& variant : union_type.variants) {
    for (const ModelField& field : variant.fields) below.insert(field.wire_name);
  }
  name_apart_from_inherited(union_type.base_fields, nullptr, {}, &below);
  InheritedNames inherited;
  for (const ModelField& field : union_type.base_fields) inherited.try_emplace(field.python_name, field.wire_name);
  for (DiscriminatedVariant& variant : union_type.variants) {
    name_apart_from_inherited(variant.fields, &discriminant, inherited, nullptr);
  }
}

// `narrowed`: a variant's property declared again by the component it extends is one field, the variant's.
// `discriminant_once`: a variant's own field of the discriminant gives way to the union's literal.
void name_apart(TypeDefinition& definition, bool narrowed, bool discriminant_once) {
  if (auto* model = std::get_if<Model>(&definition)) {
    name_apart(model->fields, nullptr);
    return;
  }
  auto* union_type = std::get_if<DiscriminatedUnion>(&definition);
  if (union_type == nullptr) return;
  name_apart(union_type->base_fields, nullptr);
  ModelField discriminant;
  discriminant.wire_name = union_type->discriminant;
  discriminant.python_name = discriminant_python_name(*union_type);
  for (DiscriminatedVariant& variant : union_type->variants) {
    // A variant whose component is extended by another keeps that component's own declaration of the discriminant
    // among its fields; written beside the union's literal, it would replace it in the class. The literal is the
    // narrower of the two, so it alone stays.
    if (discriminant_once) {
      std::erase_if(variant.fields, [&](const ModelField& field) {
        return field.wire_name == discriminant.wire_name && field.python_name == discriminant.python_name;
      });
    }
    name_apart(variant.fields, &discriminant, narrowed);
  }
  name_variants_apart_from_base(*union_type, discriminant);
}

// The models of the API by type name (the root one of same-named ones), through aliases of a bare name.
class Models {
 public:
  explicit Models(LoweredApi& api) {
    for (TypeDefinition& definition : api.type_definitions) by_name_.try_emplace(type_name_of(definition), &definition);
    for (NamespacedType& namespaced : api.namespaced_types) {
      by_name_.try_emplace(type_name_of(namespaced.definition), &namespaced.definition);
    }
  }

  Model* behind(const std::string& name) const {
    std::unordered_set<const TypeDefinition*> walked;
    for (auto found = by_name_.find(name); found != by_name_.end();) {
      TypeDefinition* definition = found->second;
      if (!walked.insert(definition).second) return nullptr;
      if (auto* model = std::get_if<Model>(definition)) return model;
      const auto* alias = std::get_if<Alias>(definition);
      const NamedType* named = alias == nullptr ? nullptr : alias->target.get_if<NamedType>();
      if (named == nullptr) return nullptr;
      found = by_name_.find(named->name);
    }
    return nullptr;
  }

 private:
  std::unordered_map<std::string, TypeDefinition*> by_name_;
};

// A field and the model that declares it.
struct DeclaredField {
  const Model* owner;
  ModelField* field;
};

// Every field a model inherits, each base once, nearest base first and depth first (the order in which Python finds
// them), a base's fields in their order.
void gather_declared(const Models& models, const Model& model, std::vector<DeclaredField>& fields,
                     std::unordered_set<const Model*>& visited) {
  for (const std::string& base : model.bases) {
    Model* found = models.behind(base);
    if (found == nullptr || !visited.insert(found).second) continue;
    for (ModelField& field : found->fields) fields.push_back({found, &field});
    gather_declared(models, *found, fields, visited);
  }
}

// The wire names of the own fields of every model below each model (its subclasses, theirs, and so on).
std::unordered_map<const Model*, WireNames> wire_names_below(const Models& models, const LoweredApi& api) {
  std::unordered_map<const Model*, WireNames> below;
  const auto add = [&](const TypeDefinition& definition) {
    const auto* model = std::get_if<Model>(&definition);
    if (model == nullptr || model->bases.empty() || model->fields.empty()) return;
    std::unordered_set<const Model*> visited{model};
    std::vector<const Model*> pending{model};
    while (!pending.empty()) {
      const Model* next = pending.back();
      pending.pop_back();
      for (const std::string& base : next->bases) {
        const Model* found = models.behind(base);
        if (found == nullptr || !visited.insert(found).second) continue;
        WireNames& wires = below[found];
        for (const ModelField& field : model->fields) wires.insert(field.wire_name);
        pending.push_back(found);
      }
    }
  };
  for (const TypeDefinition& definition : api.type_definitions) add(definition);
  for (const NamespacedType& namespaced : api.namespaced_types) add(namespaced.definition);
  return below;
}

// The rule of one class, over the whole field set a model ends up with, its own and the inherited. A model's own
// field named like one it inherits under another wire name is named apart, the inherited name standing, since
// renaming a base's field renames it for the base and each of its users. But a base's field named like the wire name
// of a field of a model below it (the base's "a-b" as a_b, a subclass's own "a_b") is named apart in the base: the
// subclass's field named apart, the key a_b would fill it and, by Python name, the inherited field too. Bases first,
// so that each model sees the names its bases finally have.
void name_apart_from_bases(const Models& models, const std::unordered_map<const Model*, WireNames>& below, Model& model,
                           std::unordered_set<const Model*>& done) {
  if (!done.insert(&model).second) return;
  for (const std::string& base : model.bases) {
    if (Model* found = models.behind(base)) name_apart_from_bases(models, below, *found, done);
  }
  const auto under = below.find(&model);
  std::vector<DeclaredField> fields;
  std::unordered_set<const Model*> visited{&model};
  gather_declared(models, model, fields, visited);
  // Python name -> wire name, its nearest base's first.
  InheritedNames inherited;
  for (const DeclaredField& declared : fields) {
    inherited.try_emplace(declared.field->python_name, declared.field->wire_name);
  }
  name_apart_from_inherited(model.fields, nullptr, inherited, under == below.end() ? nullptr : &under->second);
}

// The fields of every class a field of `owner` ends up in (the owner and each model below it), Python and wire
// names alike: the names a field of the owner named apart must leave free.
std::set<std::string, std::less<>> names_of_classes_holding(const Models& models, const std::vector<Model*>& all,
                                                            const Model& owner) {
  std::set<std::string, std::less<>> names;
  for (Model* model : all) {
    std::vector<DeclaredField> fields;
    std::unordered_set<const Model*> visited{model};
    gather_declared(models, *model, fields, visited);
    if (model != &owner && !visited.contains(&owner)) continue;
    for (ModelField& field : model->fields) fields.push_back({model, &field});
    for (const DeclaredField& declared : fields) {
      names.insert(declared.field->python_name);
      names.insert(declared.field->wire_name);
    }
  }
  return names;
}

// A model of two bases holds the fields of both lines, which know nothing of each other, in one class: a field of one
// line named like the wire name of a field of the other (`Left`'s `a-b` as `a_b`, `Right`'s `a_b`) would take that
// key too, and of two fields of one Python name under other wire names the later would be hidden. That field is named
// apart in the base that declares it, for all its users, leaving free every name of each class it ends up in. The
// models are taken in the API's order and their fields in the order Python finds them, so that the result is the
// same on every run.
void name_bases_apart(const Models& models, const std::vector<Model*>& all) {
  for (const Model* model : all) {
    if (model->bases.size() < 2) continue;
    std::vector<DeclaredField> inherited;
    std::unordered_set<const Model*> visited{model};
    gather_declared(models, *model, inherited, visited);
    if (inherited.size() < 2) continue;
    WireNames wires;
    for (const ModelField& field : model->fields) wires.insert(field.wire_name);
    for (const DeclaredField& declared : inherited) wires.insert(declared.field->wire_name);
    // Python name -> the wire name of the field found first under it.
    std::map<std::string, std::string, std::less<>> found_first;
    for (const DeclaredField& declared : inherited) {
      ModelField& field = *declared.field;
      const auto earlier = found_first.find(field.python_name);
      const bool hidden = earlier != found_first.end() && earlier->second != field.wire_name;
      const bool crossing = field.python_name != field.wire_name && wires.contains(field.python_name);
      if (hidden || crossing) {
        naming::NameScope taken(names_of_classes_holding(models, all, *declared.owner));
        field.python_name = taken.underscored(field.python_name);
        field.named_apart = true;
      }
      found_first.try_emplace(field.python_name, field.wire_name);
    }
  }
}

// Whether any field of the models could be named apart from another class's: one whose Python name another field
// has under another wire name, or one whose Python name is another field's wire name. Renaming starts only at such a
// field, so without one the class-by-class passes below, whose cost grows with the depth of every hierarchy, change
// nothing and are skipped: a long allOf chain of distinct names costs time in proportion to its length.
bool any_field_name_meets_another(const std::vector<Model*>& all) {
  std::unordered_map<std::string_view, std::string_view> wire_of_python;
  WireNames wires;
  bool meets = false;
  for (const Model* model : all) {
    for (const ModelField& field : model->fields) {
      wires.insert(field.wire_name);
      const auto [found, first] = wire_of_python.try_emplace(field.python_name, field.wire_name);
      if (!first && found->second != field.wire_name) meets = true;
    }
  }
  if (meets) return true;
  for (const Model* model : all) {
    for (const ModelField& field : model->fields) {
      if (field.python_name != field.wire_name && wires.contains(field.python_name)) return true;
    }
  }
  return false;
}

}  // namespace

void name_fields_apart(LoweredApi& api) {
  // Vorn refuses a variant that narrows a property of its component's base.
  const bool narrowed = base::departs(api.options.departures, base::Departure::kVornOnlyRefusalsLifted);
  const bool once = base::departs(api.options.departures, base::Departure::kVariantDiscriminantDeclaredOnce);
  for (TypeDefinition& definition : api.type_definitions) name_apart(definition, narrowed, once);
  for (NamespacedType& namespaced : api.namespaced_types) name_apart(namespaced.definition, narrowed, once);
  std::vector<Model*> all;
  for (TypeDefinition& definition : api.type_definitions) {
    if (auto* model = std::get_if<Model>(&definition)) all.push_back(model);
  }
  for (NamespacedType& namespaced : api.namespaced_types) {
    if (auto* model = std::get_if<Model>(&namespaced.definition)) all.push_back(model);
  }
  if (!any_field_name_meets_another(all)) return;
  const Models models(api);
  const std::unordered_map<const Model*, WireNames> below = wire_names_below(models, api);
  std::unordered_set<const Model*> done;
  for (Model* model : all) name_apart_from_bases(models, below, *model, done);
  name_bases_apart(models, all);
}

}  // namespace tolvane::ir
