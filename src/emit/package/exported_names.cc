// The names a type definition makes importable from its module.
#include "emit/package/exported_names.h"

namespace tolvane::emit::package {

std::vector<std::string> exported_names(const ir::TypeDefinition& definition) {
  std::vector<std::string> names{ir::type_name_of(definition)};
  if (const auto* on = std::get_if<ir::DiscriminatedUnion>(&definition)) {
    for (const ir::DiscriminatedVariant& variant : on->variants) names.push_back(variant.class_name);
  }
  return names;
}

}  // namespace tolvane::emit::package
