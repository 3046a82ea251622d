// Test support: bounds that hold for the program itself but not for its instrumented builds.
#pragma once

namespace tolvane::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// A peak-memory bound in kilobytes: AddressSanitizer's shadow memory and its quarantine of freed blocks roughly
// triple what a run holds at its peak.
inline constexpr long peak_memory_bound_kb(long kilobytes) { return kAddressSanitizer ? 3 * kilobytes : kilobytes; }

}  // namespace tolvane::testing
