// Generator selection and the layering of settings into the input of one generation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "base/result.h"
#include "settings/cli_overrides.h"
#include "settings/default_max_retries.h"
#include "settings/generator_settings.h"

namespace tolvane::settings {

// The built-in generator, which exists whether or not a file configures it.
inline constexpr std::string_view kBuiltinGenerator = "python";

// Where a value comes from, strongest first.
enum class ValueSource { kCli, kEnv, kGenerator, kShared, kDefault };

// "cli", "env", "generator", "shared", "default".
std::string_view value_source_word(ValueSource source);

// Every key's winning value over the layers, and the layer it came from (default when no layer sets it).
struct LayeredSettings {
  GeneratorSettings values;
  std::array<ValueSource, kSettingCount> sources{};
};

// Takes, per key, the first layer that sets it: command line, environment (keys that have a variable),
// generator block (absent for a generator that no file configures), shared top level (shared keys).
LayeredSettings layer_settings(const GeneratorSettings& cli, const GeneratorSettings& env,
                               const GeneratorSettings* generator, const GeneratorSettings& shared);

// The input of one generation: every setting after precedence and defaults. Every field has an initializer, so
// that a caller names only the fields it sets.
struct ResolvedSettings {
  Path spec = {};
  Path output = {};
  std::optional<Text> package_name = {};
  std::optional<Text> project_name = {};
  std::optional<Text> client_class_name = {};
  TextList audiences = {};
  bool audience_strict = false;
  bool vorn_strict = false;
  ExtraFields extra_fields = ExtraFields::Allow;
  EnumType enum_type = EnumType::PythonEnums;
  std::uint32_t default_max_retries = kDefaultMaxRetries;
  Layout layout = Layout::Packaged;

  bool operator==(const ResolvedSettings&) const = default;
};

// The departures from the reference's output that a generation of these settings takes.
base::DepartureOptions departure_options(const ResolvedSettings& settings);

// The names to run: the named one (configured, or the built-in), else every configured one in file order,
// else the built-in alone. A name that is neither configured nor built in is an UnknownGenerator error.
[[nodiscard]] base::Result<std::vector<std::string>> select_generators(const FileConfig& config,
                                                                       const std::optional<std::string>& name);

// One generator's settings over the layers and defaults; MissingSpec, then MissingOutput, when no layer
// gives the path.
[[nodiscard]] base::Result<ResolvedSettings> resolve_generator(const std::string& name, const FileConfig& config,
                                                               const GeneratorSettings& env,
                                                               const settings::CliOverrides& overrides);

}  // namespace tolvane::settings
