// Generator selection and the layering of settings into the input of one generation.
#include "settings/resolution.h"

#include "platform/invariant.h"

namespace tolvane::settings {

// Merges partly filled settings blocks key by key and fills what is left from the initial values
// of ResolvedSettings. select_generators yields the names to run; resolve_generator takes one
// name, looks up its block, lets layer_settings pick a winner per key and then insists on the two
// required paths. layer_settings also records which layer won each key, and value_source_word
// gives that layer its word; resolve_generator itself uses the values alone. Failures come back
// through base::Result.
std::string_view value_source_word(ValueSource source) {
  switch (source) {
    case ValueSource::kCli: return "cli";
    case ValueSource::kEnv: return "env";
    case ValueSource::kGenerator: return "generator";
    case ValueSource::kShared: return "shared";
    case ValueSource::kDefault: return "default";
  }
  TOLVANE_UNREACHABLE("unknown value source");
}

LayeredSettings layer_settings(const GeneratorSettings& cli, const GeneratorSettings& env,
                               const GeneratorSettings* generator, const GeneratorSettings& shared) {
  // A null generator is replaced by this empty block, so the visitor below reads four layers
  // without a null check.
  static const GeneratorSettings kNoBlock;
  const GeneratorSettings& block = generator != nullptr ? *generator : kNoBlock;
  LayeredSettings result;
  std::size_t index = 0;
  visit_settings(
      [&](const SettingKey& key, auto& out, const auto& from_cli, const auto& from_env, const auto& from_block,
          const auto& from_shared) {
        // The index moves once per visited key, so sources follows the visiting order of
        // visit_settings. It advances before the branches, so a key that no layer sets still takes
        // up its slot.
        ValueSource& source = result.sources[index++];
        source = ValueSource::kDefault;
        // With 5 in env and 3 in the block, a key that has a variable gets 5 and kEnv; a key
        // without one gets 3 and kGenerator.
        if (is_set(from_cli)) {
          out = from_cli;
          source = ValueSource::kCli;
        } else if (!key.env_var.empty() && is_set(from_env)) {
          out = from_env;
          source = ValueSource::kEnv;
        } else if (is_set(from_block)) {
          out = from_block;
          source = ValueSource::kGenerator;
        } else if (key.shared && is_set(from_shared)) {
          out = from_shared;
          source = ValueSource::kShared;
        }
      },
      result.values, cli, env, block, shared);
  return result;
}

base::Result<std::vector<std::string>> select_generators(const FileConfig& config,
                                                         const std::optional<std::string>& name) {
  if (name) {
    if (config.generators.contains(*name) || *name == kBuiltinGenerator) return std::vector<std::string>{*name};
    std::string available;
    for (const auto& [configured, settings] : config.generators) {
      if (!available.empty()) available += ", ";
      available += configured;
    }
    // Appended only when no block has this name, so the list never shows it twice: blocks a and b
    // give "a, b, python".
    if (!config.generators.contains(kBuiltinGenerator)) {
      if (!available.empty()) available += ", ";
      available += kBuiltinGenerator;
    }
    return base::Error(base::errors::UnknownGenerator{*name, available});
  }
  std::vector<std::string> names;
  for (const auto& [configured, settings] : config.generators) names.push_back(configured);
  if (names.empty()) names.emplace_back(kBuiltinGenerator);
  return names;
}

base::Result<ResolvedSettings> resolve_generator(const std::string& name, const FileConfig& config,
                                                 const GeneratorSettings& env,
                                                 const settings::CliOverrides& overrides) {
  const GeneratorSettings* block = config.generators.get(name);
  const LayeredSettings layered = layer_settings(overrides, env, block, config.shared);
  const GeneratorSettings& v = layered.values;
  // These checks also make the two dereferences below valid.
  if (!v.spec) return base::Error(base::errors::MissingSpec{name});
  if (!v.output) return base::Error(base::errors::MissingOutput{name});
  ResolvedSettings resolved;
  resolved.spec = *v.spec;
  resolved.output = *v.output;
  // The three names stay optional: an unset one is passed on as unset.
  resolved.package_name = v.package_name;
  resolved.project_name = v.project_name;
  resolved.client_class_name = v.client_class_name;
  // The built-in defaults are the record's own initial values.
  resolved.audiences = v.audiences.value_or(resolved.audiences);
  resolved.audience_strict = v.audience_strict.value_or(resolved.audience_strict);
  resolved.vorn_strict = v.vorn_strict.value_or(resolved.vorn_strict);
  resolved.extra_fields = v.extra_fields.value_or(resolved.extra_fields);
  resolved.enum_type = v.enum_type.value_or(resolved.enum_type);
  // value_or asks whether a value is set, not what it is, so an explicit 0 is kept.
  resolved.default_max_retries = v.default_max_retries.value_or(resolved.default_max_retries);
  resolved.layout = v.layout.value_or(resolved.layout);
  return resolved;
}

base::DepartureOptions departure_options(const ResolvedSettings& settings) {
  return {.vorn_strict = settings.vorn_strict};
}

}  // namespace tolvane::settings
