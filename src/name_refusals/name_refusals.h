// The name refusals as the generation pipeline calls them: names that Vorn cannot form or that would clash.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "ir/api/lowering.h"
#include "json/value.h"
#include "openapi/model/open_api.h"

namespace tolvane::name_refusals {

// The last step of every name-refusal check: an InvalidSpec message has its line feeds written as \n and
// its carriage returns as \r, and in vorn-strict mode is followed by " (vorn-strict: Vorn refuses this
// document)". Success and other errors pass unchanged.
[[nodiscard]] cli::Status finish_name_refusal(cli::Status result, bool vorn_strict);

// The first name refusal over component schemas, webhooks and inline declarations of the raw tree and the
// (partial) document. Only the fallback after a failed typed load calls it.
[[nodiscard]] cli::Status check_schema_name_refusals(const json::Value& tree, const openapi::OpenApi& document,
                                                     const std::filesystem::path& spec);

// The first operation name refusal, already passed through finish_name_refusal.
[[nodiscard]] cli::Status check_operation_name_refusals(const openapi::OpenApi& document,
                                                        const std::filesystem::path& spec, bool vorn_strict,
                                                        const ir::LoweredApi& api);

// The first type name refusal.
[[nodiscard]] cli::Status check_type_name_refusals(const ir::LoweredApi& api, const openapi::OpenApi& document,
                                                   const std::filesystem::path& spec, bool vorn_strict);

}  // namespace tolvane::name_refusals
