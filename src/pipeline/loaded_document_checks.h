// The refusals on the loaded document and the name checks on the lowered API that the pipeline runs itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"
#include "ir/api/lowering.h"
#include "openapi/model/open_api.h"

namespace tolvane::cli {

// False until the refusals on the loaded document exist; see kRawDocumentChecksBuilt.
inline constexpr bool kLoadedDocumentChecksBuilt = false;

// paginated-nullable-response, head-request-body, service-auth-undefined, endpoint-auth-undefined, in order.
[[nodiscard]] Status check_loaded_document(const openapi::OpenApi& document, const std::filesystem::path& spec,
                                           bool vorn_strict);

// The text of the first name in the lowered API that would give broken Python, or none.
std::optional<std::string> check_lowered_names(const ir::LoweredApi& api);

}  // namespace tolvane::cli
