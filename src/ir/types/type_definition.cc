// Named type definitions of the SDK.
#include "ir/types/type_definition.h"

namespace tolvane::ir {

// Reads the name fields that all variants share and compares definitions with their documentation
// removed. The comparison clears copies through one strip_documentation overload per variant, so
// whatever an overload leaves in place counts as a real difference. A new documentation field must
// therefore be cleared in its overload. The name functions return references into their argument,
// which must outlive them.
const std::string& type_name_of(const TypeDefinition& definition) {
  return std::visit([](const auto& value) -> const std::string& { return value.type_name; }, definition);
}

const std::string& module_name_of(const TypeDefinition& definition) {
  return std::visit([](const auto& value) -> const std::string& { return value.module_name; }, definition);
}

namespace {

void strip_field_documentation(std::vector<ModelField>& fields) {
  for (ModelField& field : fields) {
    field.description.reset();
    field.example.reset();
    field.deprecated = false;
  }
}

void strip_documentation(Model& model) {
  model.docstring.reset();
  model.example_keys.clear();
  strip_field_documentation(model.fields);
}

void strip_documentation(Alias& alias) { alias.docstring.reset(); }

void strip_documentation(Enum& enumeration) {
  enumeration.docstring.reset();
  enumeration.example_member.reset();
  for (EnumMember& member : enumeration.members) member.docstring.reset();
}

void strip_documentation(DiscriminatedUnion& union_type) {
  union_type.docstring.reset();
  strip_field_documentation(union_type.base_fields);
  for (DiscriminatedVariant& variant : union_type.variants) {
    variant.docstring.reset();
    strip_field_documentation(variant.fields);
  }
}

}  // namespace

bool differ_beyond_documentation(const TypeDefinition& a, const TypeDefinition& b) {
  if (a == b) return false;
  // Different variants differ whatever they hold, and settling this first avoids two deep copies.
  if (a.index() != b.index()) return true;
  TypeDefinition first = a;
  TypeDefinition second = b;
  // The visit picks the overload by variant. Two enums that differ only in a member's docstring
  // end up equal here, while a changed member still tells them apart.
  std::visit([](auto& value) { strip_documentation(value); }, first);
  std::visit([](auto& value) { strip_documentation(value); }, second);
  return first != second;
}

}  // namespace tolvane::ir
