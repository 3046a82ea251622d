// The package __init__.py files of one SDK, with their paths, filled from the lowered API.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/emission_plan.h"
#include "emit/package/package_init.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit {

// src/<package>/<namespace>/types/__init__.py of a non-empty namespace with types.
[[nodiscard]] base::Result<base::GeneratedFile> namespace_types_init_file(const templating::Environment& environment,
                                                                          const ir::LoweredApi& api,
                                                                          const EmissionPlan& plan,
                                                                          const std::string& path);

// src/<package>/<path>/__init__.py of a sub-client path, a namespace-only path or a namespace with types only:
// its own namespace's types, its children in the client tree and the types of those children.
[[nodiscard]] base::Result<base::GeneratedFile> sub_package_init_file(const templating::Environment& environment,
                                                                      const ir::LoweredApi& api,
                                                                      const EmissionPlan& plan,
                                                                      const std::string& path);

// src/<package>/types/__init__.py, or nothing when there are no root types and no types of the empty namespace.
[[nodiscard]] base::Result<std::optional<base::GeneratedFile>> root_types_init_file(
    const templating::Environment& environment, const ir::LoweredApi& api, const EmissionPlan& plan);

// What the root __init__.py exports, from the API and the plan.
package::RootInitInputs root_init_inputs(const ir::LoweredApi& api, const EmissionPlan& plan);

// src/<package>/__init__.py.
[[nodiscard]] base::Result<base::GeneratedFile> root_init_file(const templating::Environment& environment,
                                                               const ir::LoweredApi& api, const EmissionPlan& plan);

}  // namespace tolvane::emit
