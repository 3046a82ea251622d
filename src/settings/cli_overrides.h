// The per-generation values that the command line gives to one `generate` run, as settings read them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/setting_words.h"

namespace tolvane::settings {

// Every field is optional: an absent field leaves the setting to the environment, the config file or
// the built-in default. The flags are present only as true, the audience list only when non-empty.
struct CliOverrides {
  std::optional<std::filesystem::path> spec;
  std::optional<std::filesystem::path> output;
  std::optional<std::string> package_name;
  std::optional<std::string> project_name;
  std::optional<std::string> client_class_name;
  std::optional<std::vector<std::string>> audiences;
  std::optional<std::uint32_t> default_max_retries;
  std::optional<bool> audience_strict;
  std::optional<bool> vorn_strict;
  std::optional<EnumType> enum_type;
  std::optional<Layout> layout;
  std::optional<ExtraFields> extra_fields;

  // True when any field is present.
  bool any() const;
  bool operator==(const CliOverrides&) const = default;
};

}  // namespace tolvane::settings
