// The document refusals that need the lowered API: generator-lint-failure and example-type-mismatch.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "ir/api/lowering.h"
#include "openapi/model/open_api.h"

namespace tolvane::document_refusals {

[[nodiscard]] cli::Status check_lowered_api_refusals(const openapi::OpenApi& document, const ir::LoweredApi& api,
                                                     const ir::LoweringOptions& options,
                                                     const std::filesystem::path& spec, bool vorn_strict);

}  // namespace tolvane::document_refusals
