// The settings records of a configuration: one generator's settings, the reference block and a whole file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/ordered_map.h"
#include "settings/value_types.h"

namespace tolvane::settings {

// A file-system path kept exactly as written: never expanded, normalised or joined with a file's directory.
using Path = std::filesystem::path;
using Text = std::string;
using TextList = std::vector<std::string>;

// The "reference" block: how the comparison command obtains the reference SDK.
struct ReferenceSettings {
  std::optional<Text> command;

  bool operator==(const ReferenceSettings&) const = default;
};

// One generator's settings. Every field is optional; unset means the layer below decides.
struct GeneratorSettings {
#define TOLVANE_SETTING(member, key, Value, shared, env_var, env_order) std::optional<Value> member;
#include "settings/setting_keys.def"

  bool operator==(const GeneratorSettings&) const = default;
};

// What the table says about one key of `GeneratorSettings`.
struct SettingKey {
  std::string_view key;
  bool shared;                // also a top-level key of a configuration file
  std::string_view env_var;   // empty when no environment variable sets it
  int env_order;              // position in the environment reading order, 0 for none
};

inline constexpr std::array kSettingKeys{
#define TOLVANE_SETTING(member, key, Value, shared, env_var, env_order) SettingKey{key, shared, env_var, env_order},
#include "settings/setting_keys.def"
};

inline constexpr std::size_t kSettingCount = kSettingKeys.size();

// A key that the environment, the command line and the resolution of one generation set.
constexpr bool is_per_generation(const SettingKey& key) { return !key.env_var.empty(); }

// Calls fn(key, records.member...) for every key in declaration order, the same member of each record side
// by side (one record to read or fill it, several to merge or layer them).
template <typename Fn, typename... Records>
void visit_settings(Fn&& fn, Records&... records) {
  std::size_t index = 0;
#define TOLVANE_SETTING(member, key, Value, shared, env_var, env_order) fn(kSettingKeys[index++], records.member...);
#include "settings/setting_keys.def"
}

// Whether a layer gives a value for a field. A reference block counts only when it gives a command, so a block
// without one lets a lower layer's command through.
template <typename T>
bool is_set(const std::optional<T>& field) {
  return field.has_value();
}
inline bool is_set(const std::optional<ReferenceSettings>& field) { return field.has_value() && field->command; }

// True when the record sets any key.
bool sets_any(const GeneratorSettings& settings);

// One configuration file, or the merge of several: the shared top-level keys and the named generators.
// `shared` holds only the keys marked shared in the table; the reader refuses the others at the top level.
struct FileConfig {
  GeneratorSettings shared;
  json::OrderedMap<std::string, GeneratorSettings> generators;
};

// The keys of the top level of a file, in declaration order: the shared keys, then "generators".
std::vector<std::string_view> file_config_keys();

}  // namespace tolvane::settings
