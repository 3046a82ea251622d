// The settings records of a configuration: one generator's settings, the reference block and a whole file.
#include "settings/generator_settings.h"

namespace tolvane::settings {

std::vector<std::string_view> file_config_keys() {
  std::vector<std::string_view> keys;
  for (const SettingKey& key : kSettingKeys) {
    if (key.shared) keys.push_back(key.key);
  }
  keys.emplace_back("generators");
  return keys;
}

bool sets_any(const GeneratorSettings& settings) {
  bool any = false;
  visit_settings([&](const SettingKey&, const auto& field) { any = any || field.has_value(); }, settings);
  return any;
}

}  // namespace tolvane::settings
