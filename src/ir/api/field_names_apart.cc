// Fields of one class whose wire names give one Python name.
#include "ir/api/field_names_apart.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tolvane::ir {

namespace {

// One wire name declared twice of one type (two parts of an allOf): a value must satisfy both, which is the one
// field with the stricter flags. Declarations of different types stay for the refusal.
bool merged_into(ModelField& earlier, const ModelField& later) {
  if (earlier.wire_name != later.wire_name || earlier.python_name != later.python_name ||
      !(earlier.type_ref == later.type_ref)) {
    return false;
  }
  earlier.required = earlier.required || later.required;
  earlier.optional = earlier.optional && later.optional;
  earlier.nullable = earlier.nullable && later.nullable;
  return true;
}

// `extra` is a field the class writes before them (a variant's discriminant).
void name_apart(std::vector<ModelField>& fields, const ModelField* extra) {
  if (fields.size() < 2 && extra == nullptr) return;
  // Python name -> the index of its field, or none for `extra`.
  std::map<std::string, std::optional<std::size_t>, std::less<>> by_python;
  if (extra != nullptr) by_python.emplace(extra->python_name, std::nullopt);
  std::vector<ModelField> kept;
  kept.reserve(fields.size());
  for (ModelField& field : fields) {
    const auto found = by_python.find(field.python_name);
    if (found != by_python.end()) {
      const ModelField& earlier = found->second ? kept[*found->second] : *extra;
      if (earlier.wire_name != field.wire_name) {
        while (by_python.contains(field.python_name)) field.python_name += '_';
        field.named_apart = true;
      } else if (found->second && merged_into(kept[*found->second], field)) {
        continue;
      }
    }
    by_python.emplace(field.python_name, kept.size());
    kept.push_back(std::move(field));
  }
  fields = std::move(kept);
}

void name_apart(TypeDefinition& definition) {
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
  for (DiscriminatedVariant& variant : union_type->variants) name_apart(variant.fields, &discriminant);
}

}  // namespace

void name_fields_apart(LoweredApi& api) {
  for (TypeDefinition& definition : api.type_definitions) name_apart(definition);
  for (NamespacedType& namespaced : api.namespaced_types) name_apart(namespaced.definition);
}

}  // namespace tolvane::ir
