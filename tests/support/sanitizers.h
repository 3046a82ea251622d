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

// A time bound in milliseconds for work that scales with its input: instrumented code runs several times slower, and
// the unit tests run under the sanitizers one shard per core of a machine that may be busy.
inline constexpr long time_bound_ms(long milliseconds) { return kAddressSanitizer ? 4 * milliseconds : milliseconds; }

}  // namespace tolvane::testing
