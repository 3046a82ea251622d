// The loader's check that every apiKey security scheme names the parameter that carries the key.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/result.h"
#include "openapi/model/components.h"

namespace tolvane::openapi {

// True when the scheme's `name` is absent, or empty once Unicode white space is trimmed from both ends.
bool api_key_name_missing(const std::optional<std::string>& name);

// The InvalidSpec error for the scheme under `scheme_key` of `securitySchemes`.
cli::Error api_key_name_error(const std::filesystem::path& spec, std::string_view scheme_key);

// The first apiKey scheme of `securitySchemes`, in map order, whose name is missing is an error; schemes of
// any other type, and schemes without `type`, are exempt.
[[nodiscard]] cli::Status check_api_key_names(const Components& components, const std::filesystem::path& spec);

}  // namespace tolvane::openapi
