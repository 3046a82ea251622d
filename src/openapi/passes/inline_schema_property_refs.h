// References that point inside a component schema become a copy of the schema they point to.
#pragma once

#include <cstddef>
#include <filesystem>

#include "base/result.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Chains of copies nest at most `max_depth` deep and all copies hold at most `max_copied_schemas` schema
// objects. References that fan out level by level would otherwise multiply the copies without end; a
// document that goes beyond either limit is refused (InvalidSpec) instead of running out of memory.
struct PropertyRefLimits {
  std::size_t max_depth = 64;
  std::size_t max_copied_schemas = 100'000;
};

[[nodiscard]] base::Status inline_schema_property_refs(OpenApi& document, const std::filesystem::path& spec,
                                                       PropertyRefLimits limits = {});

}  // namespace tolvane::openapi
