// Type modules named within the file name limit.
#include "ir/api/long_module_names.h"

#include <string>
#include <variant>

#include "naming/module_name_limit.h"

namespace tolvane::ir {

namespace {

// The generic lambda compiles only while every alternative of TypeDefinition has a module_name.
void shorten(TypeDefinition& definition) {
  std::visit(
      [](auto& type) {
        // A name exactly at the limit is kept.
        if (type.module_name.size() > naming::kLongestModuleName) {
          type.module_name = naming::module_name_within_limit(std::move(type.module_name));
        }
      },
      definition);
}

}  // namespace

// Namespaced definitions are stored apart from the root ones, so both lists need the pass.
void shorten_long_module_names(LoweredApi& api) {
  for (TypeDefinition& definition : api.type_definitions) shorten(definition);
  for (NamespacedType& namespaced : api.namespaced_types) shorten(namespaced.definition);
}

}  // namespace tolvane::ir
