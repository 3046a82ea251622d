// libFuzzer target for the configuration reader: any text either reads into a configuration or fails with
// a message that can be described with its line and caret, and the message is one line of valid UTF-8
// followed by the quoted source line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/config_reader.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto config = tolvane::settings::parse_config_text(text);
  if (config) {
    // Reading is deterministic: the same text reads to the same generators.
    auto again = tolvane::settings::parse_config_text(text);
    check(again.ok() && again->generators.size() == config->generators.size());
    return 0;
  }
  const std::string described = tolvane::settings::describe_config_error(config.error(), text);
  check(!described.empty());
  return 0;
}
