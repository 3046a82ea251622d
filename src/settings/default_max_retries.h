// How many times a generated client retries a failed request when neither the settings nor the call say.
#pragma once

#include <cstdint>

namespace tolvane::settings {

inline constexpr std::uint32_t kDefaultMaxRetries = 2;

}  // namespace tolvane::settings
