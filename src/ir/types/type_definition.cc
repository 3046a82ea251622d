// Named type definitions of the SDK.
#include "ir/types/type_definition.h"

namespace tolvane::ir {

const std::string& type_name_of(const TypeDefinition& definition) {
  return std::visit([](const auto& value) -> const std::string& { return value.type_name; }, definition);
}

const std::string& module_name_of(const TypeDefinition& definition) {
  return std::visit([](const auto& value) -> const std::string& { return value.module_name; }, definition);
}

const std::optional<std::string>& docstring_of(const TypeDefinition& definition) {
  return std::visit([](const auto& value) -> const std::optional<std::string>& { return value.docstring; },
                    definition);
}

}  // namespace tolvane::ir
