// The dependency floors of pyproject.toml and requirements.txt raised to versions the SDK runs on: pydantic 1.10
// (under 1.9 a model that refers to itself does not import) and typing_extensions 4.6.1 (the least that
// pydantic-core 2.18.2 and pydantic 2.7.1, the least that the declared pydantic-core admits, install beside).
#include <array>
#include <string_view>
#include <utility>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

bool accept_dependency_floor_raised(const FileView& view, std::string_view reference_line,
                                    std::string_view tolvane_line) {
  using Raised = std::array<std::pair<std::string_view, std::string_view>, 2>;
  static constexpr Raised kPyprojectFloors = {{
      {"pydantic = \">= 1.9.2\"", "pydantic = \">= 1.10.0\""},
      {"typing_extensions = \">= 4.0.0\"", "typing_extensions = \">= 4.6.1\""},
  }};
  static constexpr Raised kRequirementsFloors = {{
      {"pydantic>= 1.9.2", "pydantic>= 1.10.0"},
      {"typing_extensions>= 4.0.0", "typing_extensions>= 4.6.1"},
  }};
  const Raised* floors = view.path == "pyproject.toml"     ? &kPyprojectFloors
                         : view.path == "requirements.txt" ? &kRequirementsFloors
                                                           : nullptr;
  if (floors == nullptr) return false;
  for (const auto& [reference, tolvane] : *floors) {
    if (reference_line == reference && tolvane_line == tolvane) return true;
  }
  return false;
}

const DepartureRule kDependencyFloorsRaisedRule{.accept_hunk = accept_dependency_floor_raised};

}  // namespace tolvane::departures
