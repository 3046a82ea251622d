// One-variant unions beside members that take any object, made to require their discriminant.
#include "ir/api/lone_variant_discriminants.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ir/api/type_ref_places.h"

namespace tolvane::ir {
namespace {

using Names = std::unordered_set<std::string>;

const TypeRef& without_optional(const TypeRef& type) {
  const TypeRef* inner = &type;
  while (const auto* optional = inner->get_if<OptionalType>()) inner = &*optional->inner;
  return *inner;
}

bool takes_any_object(const TypeRef& member) {
  const TypeRef& inner = without_optional(member);
  return inner.get_if<DictType>() != nullptr || inner.is_primitive(PrimitiveKind::Any);
}

// Adds to `found` the lone-variant unions that `type` holds beside a member taking any object.
void collect(const TypeRef& type, const Names& lone, Names& found) {
  if (const auto* optional = type.get_if<OptionalType>()) return collect(*optional->inner, lone, found);
  if (const auto* list = type.get_if<ListType>()) return collect(*list->inner, lone, found);
  if (const auto* set = type.get_if<SetType>()) return collect(*set->inner, lone, found);
  if (const auto* dict = type.get_if<DictType>()) return collect(*dict->value, lone, found);
  const auto* union_type = type.get_if<UnionType>();
  if (union_type == nullptr) return;
  for (const TypeRef& member : union_type->members) collect(member, lone, found);
  if (std::ranges::none_of(union_type->members, takes_any_object)) return;
  for (const TypeRef& member : union_type->members) {
    const auto* named = without_optional(member).get_if<NamedType>();
    if (named != nullptr && lone.contains(named->name)) found.insert(named->name);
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
  Names found;
  for_each_type_ref(std::as_const(api), [&](const TypeRef& type, const TypeRefPlace&) { collect(type, lone, found); });
  for (DiscriminatedUnion* union_type : unions) {
    if (found.contains(union_type->type_name)) union_type->discriminant_required = true;
  }
}

}  // namespace tolvane::ir
