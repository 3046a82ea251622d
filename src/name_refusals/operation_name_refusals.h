// The operation name refusals: a path that repeats a placeholder, two operations declaring one SDK method,
// request parameters and body properties that end up with one request name, and, at fixed points, the schema
// name and schema member refusals.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "ir/api/lowered_api.h"
#include "json/value.h"
#include "openapi/model/open_api.h"

namespace tolvane::name_refusals {

// The first refusal (or the error of reading the spec file again). Not yet passed through
// finish_name_refusal.
[[nodiscard]] base::Status check_operation_name_refusals(const openapi::OpenApi& document,
                                                         const ir::LoweredApi& api,
                                                         const std::filesystem::path& spec);

// The same over the spec file's raw value tree when the caller has already read it.
[[nodiscard]] base::Status check_operation_name_refusals(const json::Value& tree, const openapi::OpenApi& document,
                                                         const ir::LoweredApi& api,
                                                         const std::filesystem::path& spec);

}  // namespace tolvane::name_refusals
