// Named type definitions of the SDK and the two states in which the type lowering collects them.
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

const Alias& push_alias(LoweringState& state, std::string type_name, std::string module_name, TypeRef target,
                        std::optional<std::string> docstring) {
  state.definitions.emplace_back(
      Alias{std::move(type_name), std::move(module_name), std::move(docstring), std::move(target)});
  return std::get<Alias>(state.definitions.back());
}

}  // namespace tolvane::ir
