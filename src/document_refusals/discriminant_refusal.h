// The missing-discriminant-property refusal: an x-vorn-examples body without the discriminant property of a
// mapped oneOf union, or (for operations without such examples) a discriminator whose mapping leads nowhere.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "json/value.h"

namespace tolvane::document_refusals {

[[nodiscard]] base::Status check_missing_discriminant_property(const json::Value& document,
                                                               const std::filesystem::path& spec, bool strict);

}  // namespace tolvane::document_refusals
