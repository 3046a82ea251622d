// One-variant unions beside members that take any object, made to require their discriminant.
#include "ir/api/lone_variant_discriminants.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "ir/api/endpoint.h"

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

void collect_fields(const std::vector<ModelField>& fields, const Names& lone, Names& found) {
  for (const ModelField& field : fields) collect(field.type_ref, lone, found);
}

void collect_definition(const TypeDefinition& definition, const Names& lone, Names& found) {
  if (const auto* model = std::get_if<Model>(&definition)) collect_fields(model->fields, lone, found);
  if (const auto* alias = std::get_if<Alias>(&definition)) collect(alias->target, lone, found);
  if (const auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) {
    collect_fields(union_type->base_fields, lone, found);
    for (const DiscriminatedVariant& variant : union_type->variants) collect_fields(variant.fields, lone, found);
  }
}

void collect_body(const EndpointBody& body, const Names& lone, Names& found) {
  if (const auto* single = std::get_if<SingleBody>(&body)) collect(single->type_ref, lone, found);
  const std::vector<BodyProperty>* properties = nullptr;
  if (const auto* inline_body = std::get_if<InlineBody>(&body)) properties = &inline_body->properties;
  if (const auto* form = std::get_if<FormBody>(&body)) properties = &form->properties;
  if (properties == nullptr) return;
  for (const BodyProperty& property : *properties) collect(property.type_ref, lone, found);
}

void collect_endpoint(const Endpoint& endpoint, const Names& lone, Names& found) {
  for (const auto* type : {&endpoint.body_type, &endpoint.response_type, &endpoint.stream_item_type}) {
    if (*type) collect(**type, lone, found);
  }
  if (endpoint.body) collect_body(*endpoint.body, lone, found);
  for (const PathParameter& parameter : endpoint.path_parameters) collect(parameter.type_ref, lone, found);
  for (const QueryParameter& parameter : endpoint.query_parameters) collect(parameter.type_ref, lone, found);
  for (const HeaderParameter& parameter : endpoint.header_parameters) collect(parameter.type_ref, lone, found);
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
  for (const TypeDefinition& definition : api.type_definitions) collect_definition(definition, lone, found);
  for (const NamespacedType& type : api.namespaced_types) collect_definition(type.definition, lone, found);
  for (const Endpoint& endpoint : api.endpoints) collect_endpoint(endpoint, lone, found);
  for (const ErrorClass& error : api.errors) collect(error.body_type, lone, found);
  for (DiscriminatedUnion* union_type : unions) {
    if (found.contains(union_type->type_name)) union_type->discriminant_required = true;
  }
}

}  // namespace tolvane::ir
