// Named type definitions of the SDK.
#include "ir/types/type_definition.h"

namespace tolvane::ir {

const std::string& type_name_of(const TypeDefinition& definition) {
  return std::visit([](const auto& value) -> const std::string& { return value.type_name; }, definition);
}

const std::string& module_name_of(const TypeDefinition& definition) {
  return std::visit([](const auto& value) -> const std::string& { return value.module_name; }, definition);
}

}  // namespace tolvane::ir
