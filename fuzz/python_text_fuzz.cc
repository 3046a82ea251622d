// libFuzzer target for the Python text normaliser: any text normalises without crashing, keeps every line,
// never grows, and normalising again changes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "comparison_text/python_text.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string normalised = tolvane::comparison_text::normalize_python_text(text);
  check(normalised.size() <= text.size());
  check(std::count(normalised.begin(), normalised.end(), '\n') == std::count(text.begin(), text.end(), '\n'));
  check(tolvane::comparison_text::normalize_python_text(normalised) == normalised);
  return 0;
}
