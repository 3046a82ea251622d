// Test support: a one-line dump of the settings records that lists every set field in key order.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "settings/generator_settings.h"

namespace tolvane::settings::testing {

inline std::string dump_value(const Path& value) { return "path:" + value.native(); }
inline std::string dump_value(const Text& value) { return "'" + value + "'"; }
inline std::string dump_value(const TextList& value) {
  std::string out = "[";
  for (std::size_t i = 0; i < value.size(); ++i) out += (i ? "," : "") + value[i];
  return out + "]";
}
inline std::string dump_value(bool value) { return value ? "true" : "false"; }
inline std::string dump_value(std::uint32_t value) { return std::to_string(value); }
template <typename T>
  requires std::is_enum_v<T>
std::string dump_value(T value) {
  return std::string(word(value));
}
inline std::string dump_value(const ReferenceSettings& value) {
  return value.command ? "{command='" + *value.command + "'}" : "{}";
}

// "spec=path:a.yml layout=flat", or "" when nothing is set.
inline std::string dump(const GeneratorSettings& settings) {
  std::string out;
  visit_settings(
      [&](const SettingKey& key, const auto& field) {
        if (!field) return;
        if (!out.empty()) out += ' ';
        out += std::string(key.key) + "=" + dump_value(*field);
      },
      settings);
  return out;
}

// The shared keys, then each generator as "name{...}".
inline std::string dump(const FileConfig& config) {
  std::string out = dump(config.shared);
  for (const auto& [name, settings] : config.generators) {
    if (!out.empty()) out += ' ';
    out += name + "{" + dump(settings) + "}";
  }
  return out;
}

}  // namespace tolvane::settings::testing
