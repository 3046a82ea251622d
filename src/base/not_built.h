// The error of a generation stage whose code is not built yet: a generation stops there rather than go on
// as if the stage had run.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.h"

namespace tolvane::cli {

// "invalid OpenAPI document {spec}: {message}", where the message says which stage is not built yet.
inline Error stage_not_built(const std::filesystem::path& spec, std::string_view message) {
  return errors::InvalidSpec{spec, std::string(message)};
}

}  // namespace tolvane::cli
