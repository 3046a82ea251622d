// Fields whose type carries a pydantic Field of its own.
#include "ir/api/annotated_union_fields.h"

#include <map>
#include <string>
#include <variant>

namespace tolvane::ir {

namespace {

using Definitions = std::map<std::string, const TypeDefinition*, std::less<>>;

// Whether the union's annotation holds pydantic's discriminator: it has members to tell apart, and each payload
// holds the tag.
bool told_apart_by_discriminator(const DiscriminatedUnion& union_type) {
  return union_type.variants.size() > 1 && !union_type.discriminant_may_be_absent;
}

bool carries_field(const TypeRef& type, const Definitions& definitions) {
  const TypeRef* current = &type;
  // An alias's value is its target itself; a chain of aliases is at most as long as the definitions.
  for (std::size_t step = 0; step <= definitions.size(); ++step) {
    const auto* named = current->get_if<NamedType>();
    if (named == nullptr) return false;
    const auto found = definitions.find(named->name);
    if (found == definitions.end()) return false;
    if (const auto* union_type = std::get_if<DiscriminatedUnion>(found->second)) {
      return told_apart_by_discriminator(*union_type);
    }
    const auto* alias = std::get_if<Alias>(found->second);
    if (alias == nullptr) return false;
    current = &alias->target;
  }
  return false;
}

void mark(std::vector<ModelField>& fields, const Definitions& definitions) {
  for (ModelField& field : fields) field.type_carries_field = carries_field(field.type_ref, definitions);
}

void mark_definition(TypeDefinition& definition, const Definitions& definitions) {
  if (auto* model = std::get_if<Model>(&definition)) {
    mark(model->fields, definitions);
  } else if (auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) {
    mark(union_type->base_fields, definitions);
    for (DiscriminatedVariant& variant : union_type->variants) mark(variant.fields, definitions);
  }
}

}  // namespace

void mark_annotated_union_fields(LoweredApi& api) {
  Definitions definitions;
  for (const TypeDefinition& definition : api.type_definitions) {
    definitions.emplace(type_name_of(definition), &definition);
  }
  for (const NamespacedType& type : api.namespaced_types) {
    definitions.emplace(type_name_of(type.definition), &type.definition);
  }
  for (TypeDefinition& definition : api.type_definitions) mark_definition(definition, definitions);
  for (NamespacedType& type : api.namespaced_types) mark_definition(type.definition, definitions);
}

}  // namespace tolvane::ir
