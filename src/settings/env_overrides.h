// The TOLVANE_* environment overrides: their parsers and the reading of the environment layer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "settings/generator_settings.h"
#include "settings/value_types.h"

namespace tolvane::settings {

// Reads one environment variable: its raw bytes, or none when it is not set. Tests inject their own.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
EnvLookup process_environment();

// "true"/"1" and "false"/"0", ASCII case ignored; anything else gives none.
std::optional<bool> parse_env_bool(std::string_view text);
// Split at ",", trim Unicode white space, drop empty items. May be empty.
std::vector<std::string> parse_env_list(std::string_view text);
std::optional<ExtraFields> parse_extra_fields(std::string_view text);
std::optional<EnumType> parse_enum_type(std::string_view text);
std::optional<Layout> parse_layout(std::string_view text);
// An optional "+" and one or more ASCII digits, at most 4294967295.
std::optional<std::uint32_t> parse_env_u32(std::string_view text);

// The value of a variable when it counts as given: set, valid UTF-8 and not empty.
std::optional<std::string> env_value(const EnvLookup& env, std::string_view name);

// Reads a boolean variable; a value that is not a boolean is an InvalidEnvOverride error.
[[nodiscard]] cli::Result<std::optional<bool>> env_bool(const EnvLookup& env, std::string_view name);

// Reads the twelve overrides in their fixed order into one record; the first rejected value is the error.
[[nodiscard]] cli::Result<GeneratorSettings> read_environment_layer(const EnvLookup& env);

}  // namespace tolvane::settings
