// Test support: an environment made of the given variables only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/env_overrides.h"

namespace tolvane::settings::testing {

inline EnvLookup fake_environment(std::map<std::string, std::string, std::less<>> variables) {
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

}  // namespace tolvane::settings::testing
