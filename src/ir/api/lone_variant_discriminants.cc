// One-variant unions beside members that take objects without their discriminant, made to require it.
#include "ir/api/lone_variant_discriminants.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ir/api/type_ref_places.h"

namespace tolvane::ir {
namespace {

using Names = std::unordered_set<std::string>;

// The named definitions of the API, for following a reference to its definition.
class Definitions {
 public:
  explicit Definitions(const LoweredApi& api) {
    for (const TypeDefinition& definition : api.type_definitions) add(definition);
    for (const NamespacedType& type : api.namespaced_types) add(type.definition);
  }
  template <typename T>
  const T* find(const std::string& name) const {
    const auto found = by_name_.find(name);
    return found == by_name_.end() ? nullptr : std::get_if<T>(found->second);
  }

 private:
  void add(const TypeDefinition& definition) { by_name_.try_emplace(type_name_of(definition), &definition); }
  std::unordered_map<std::string, const TypeDefinition*> by_name_;
};

// The one-variant unions whose discriminant may lose its default, and the definitions they are looked up among.
struct Search {
  const Definitions& definitions;
  const Names& lone;
};

// The types a value of `type` may be taken as: through optionals, unions (which Python flattens) and aliases.
void add_alternatives(const TypeRef& type, const Definitions& definitions, Names& aliases_seen,
                      std::vector<const TypeRef*>& alternatives) {
  if (const auto* optional = type.get_if<OptionalType>()) {
    return add_alternatives(*optional->inner, definitions, aliases_seen, alternatives);
  }
  if (const auto* union_type = type.get_if<UnionType>()) {
    for (const TypeRef& member : union_type->members) add_alternatives(member, definitions, aliases_seen, alternatives);
    return;
  }
  if (const auto* named = type.get_if<NamedType>()) {
    if (const auto* alias = definitions.find<Alias>(named->name)) {
      if (aliases_seen.insert(named->name).second) {
        add_alternatives(alias->target, definitions, aliases_seen, alternatives);
      }
      return;
    }
  }
  alternatives.push_back(&type);
}

// Whether every object the model takes carries `property`: a required field of it or of a base.
bool model_requires(const Model& model, const std::string& property, const Definitions& definitions, Names& seen) {
  if (!seen.insert(model.type_name).second) return false;
  const auto required = [&](const ModelField& field) {
    return field.wire_name == property && field.required && !field.optional;
  };
  if (std::ranges::any_of(model.fields, required)) return true;
  return std::ranges::any_of(model.bases, [&](const std::string& base) {
    const Model* base_model = definitions.find<Model>(base);
    return base_model != nullptr && model_requires(*base_model, property, definitions, seen);
  });
}

// Whether `alternative` takes an object that lacks the `discriminant` property: a dictionary, Any, a model that does
// not require it, or a union told apart by another property.
bool takes_object_without(const TypeRef& alternative, const std::string& discriminant, const Definitions& definitions) {
  if (alternative.get_if<DictType>() != nullptr || alternative.is_primitive(PrimitiveKind::Any)) return true;
  const auto* named = alternative.get_if<NamedType>();
  if (named == nullptr) return false;
  if (const auto* model = definitions.find<Model>(named->name)) {
    Names seen;
    return !model_requires(*model, discriminant, definitions, seen);
  }
  const auto* union_type = definitions.find<DiscriminatedUnion>(named->name);
  return union_type != nullptr && union_type->discriminant != discriminant;
}

// Adds to `found` the lone-variant unions that `type` holds beside another alternative taking an object without
// their discriminant.
void collect(const TypeRef& type, const Search& search, Names& found) {
  if (const auto* optional = type.get_if<OptionalType>()) return collect(*optional->inner, search, found);
  if (const auto* list = type.get_if<ListType>()) return collect(*list->inner, search, found);
  if (const auto* set = type.get_if<SetType>()) return collect(*set->inner, search, found);
  if (const auto* dict = type.get_if<DictType>()) return collect(*dict->value, search, found);
  const auto* union_type = type.get_if<UnionType>();
  if (union_type == nullptr) return;
  for (const TypeRef& member : union_type->members) collect(member, search, found);
  Names aliases_seen;
  std::vector<const TypeRef*> alternatives;
  add_alternatives(type, search.definitions, aliases_seen, alternatives);
  for (const TypeRef* alternative : alternatives) {
    const auto* named = alternative->get_if<NamedType>();
    if (named == nullptr || !search.lone.contains(named->name)) continue;
    const auto* lone = search.definitions.find<DiscriminatedUnion>(named->name);
    if (lone == nullptr) continue;
    const auto beside = [&](const TypeRef* other) {
      return other != alternative && takes_object_without(*other, lone->discriminant, search.definitions);
    };
    if (std::ranges::any_of(alternatives, beside)) found.insert(named->name);
  }
}

DiscriminatedUnion* lone_variant_union(TypeDefinition& definition) {
  auto* union_type = std::get_if<DiscriminatedUnion>(&definition);
  const bool lone = union_type != nullptr && union_type->variants.size() == 1 &&
                    !union_type->variants.front().value_wrapper;
  return lone ? union_type : nullptr;
}

}  // namespace

void require_lone_variant_discriminants(LoweredApi& api) {
  std::vector<DiscriminatedUnion*> unions;
  for (TypeDefinition& definition : api.type_definitions) unions.push_back(lone_variant_union(definition));
  for (NamespacedType& type : api.namespaced_types) unions.push_back(lone_variant_union(type.definition));
  std::erase(unions, nullptr);
  if (unions.empty()) return;
  Names lone;
  for (const DiscriminatedUnion* union_type : unions) lone.insert(union_type->type_name);
  const Definitions definitions(api);
  const Search search{definitions, lone};
  Names found;
  for_each_type_ref(std::as_const(api),
                    [&](const TypeRef& type, const TypeRefPlace&) { collect(type, search, found); });
  for (DiscriminatedUnion* union_type : unions) {
    if (found.contains(union_type->type_name)) union_type->discriminant_required = true;
  }
}

}  // namespace tolvane::ir
