// The `config` command: shows each selected generator's effective settings and where each comes from.
#include "cli/config_command.h"

#include <cstdio>
#include <type_traits>

#include "base/text_display.h"
#include "cli/settings_inputs.h"
#include "platform/utf8.h"

namespace tolvane::cli {

namespace {

using settings::GeneratorSettings;

// The key column is exactly as wide as "reference.command", 17 characters, the row key that
// generator_block substitutes for the reference block.
constexpr std::size_t kKeyWidth = 17;
constexpr std::size_t kValueWidth = 28;

// Counts decoded characters rather than bytes, so a value with multi-byte letters still lines up.
// A 6-character key in the 17-wide column gets 11 spaces; text as wide as the column or wider is
// written whole, never cut.
void append_padded(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  const std::size_t length = platform::decode_utf8(text).size();
  // The test also guards the subtraction: both sizes are unsigned, so a longer text would wrap to
  // a huge count.
  if (length < width) out.append(width - length, ' ');
}

// The `shown` overloads turn each type of setting into its listing text. Absent stays absent
// through all of them, so that config_row_text alone decides how an unset value looks.
std::optional<std::string> shown(const std::optional<settings::Path>& value) {
  if (!value) return std::nullopt;
  return display_path(*value);
}
std::optional<std::string> shown(const std::optional<settings::Text>& value) { return value; }
std::optional<std::string> shown(const std::optional<settings::TextList>& value) {
  if (!value) return std::nullopt;
  // An empty list is a value that some layer set, so it must not look like an absent one or leave
  // the column blank.
  if (value->empty()) return "[]";
  std::string out;
  for (const std::string& item : *value) {
    if (!out.empty()) out += ", ";
    out += item;
  }
  return out;
}
std::optional<std::string> shown(const std::optional<bool>& value) {
  if (!value) return std::nullopt;
  return *value ? "true" : "false";
}
std::optional<std::string> shown(const std::optional<std::uint32_t>& value) {
  if (!value) return std::nullopt;
  return std::to_string(*value);
}
template <typename T>
  requires std::is_enum_v<T>
std::optional<std::string> shown(const std::optional<T>& value) {
  if (!value) return std::nullopt;
  return std::string(settings::word(*value));
}
std::optional<std::string> shown(const std::optional<settings::ReferenceSettings>& value) {
  if (!value) return std::nullopt;
  return value->command;
}

// The values the listing shows when no layer sets a key. Only these keys show one; the others, though the
// resolution defaults them too, show "(unset)".
GeneratorSettings listed_defaults() {
  // Copied from a default-constructed ResolvedSettings, so these rows follow the resolution's own
  // defaults; only the type is written out here.
  const settings::ResolvedSettings defaults;
  GeneratorSettings listed;
  listed.type = settings::GeneratorType::Python;
  listed.vorn_strict = defaults.vorn_strict;
  listed.enum_type = defaults.enum_type;
  listed.default_max_retries = defaults.default_max_retries;
  listed.layout = defaults.layout;
  return listed;
}

// Layers the settings with an empty command-line layer, since this command takes no overrides,
// then adds one row per key. The text opens with a blank line that separates it from whatever was
// written before.
std::string generator_block(const std::string& name, const settings::FileConfig& config,
                            const GeneratorSettings& environment) {
  const settings::LayeredSettings layered =
      settings::layer_settings(GeneratorSettings{}, environment, config.generators.get(name), config.shared);
  const GeneratorSettings defaults = listed_defaults();
  std::string out = "\ngenerator `" + name + "`\n";
  std::size_t index = 0;
  settings::visit_settings(
      [&](const settings::SettingKey& key, const auto& value, const auto& fallback) {
        // Sources are matched to keys by position alone, so the visit order must be that of
        // `layered.sources`, and the index must advance once for each key. Skipping a key before
        // this line would give every later row the wrong source.
        const settings::ValueSource source = layered.sources[index++];
        // The reference block is listed by its one field.
        const std::string row_key = key.key == "reference" ? "reference.command" : std::string(key.key);
        // The fallback is shown only when no layer set the key; where listed_defaults left it
        // absent, the row reads "(unset)".
        out += config_row_text(row_key, source == settings::ValueSource::kDefault ? shown(fallback) : shown(value),
                               source);
      },
      layered.values, defaults);
  return out;
}

}  // namespace

// The value starts after 2 + 17 + 1 = 20 characters and the source's parenthesis after another 28
// + 2. A longer key or value pushes the rest of its row to the right.
std::string config_row_text(std::string_view key, const std::optional<std::string>& value,
                            settings::ValueSource source) {
  std::string row = "  ";
  append_padded(row, key, kKeyWidth);
  row += ' ';
  append_padded(row, value ? std::string_view(*value) : std::string_view("(unset)"), kValueWidth);
  row += " (";
  row += settings::value_source_word(source);
  row += ")\n";
  return row;
}

Status run_config(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                  const std::optional<std::string>& generator, const settings::EnvLookup& env, std::FILE* out) {
  // A load failure returns here, before anything is written.
  TOLVANE_ASSIGN_OR_RETURN(const SettingsInputs inputs, load_settings_inputs(config_paths, no_config, env));
  const auto write = [out](const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); };

  std::string files_line = "config files: ";
  if (inputs.loaded.files.empty()) {
    files_line += "none (built-in defaults)";
  } else {
    for (std::size_t i = 0; i < inputs.loaded.files.size(); ++i) {
      if (i > 0) files_line += ", ";
      files_line += display_path(inputs.loaded.files[i]);
    }
  }
  // Written before the selection, so when that fails the user still sees which files were in use.
  write(files_line + "\n");

  TOLVANE_ASSIGN_OR_RETURN(const std::vector<std::string> names,
                           settings::select_generators(inputs.loaded.config, generator));
  for (const std::string& name : names) write(generator_block(name, inputs.loaded.config, inputs.environment));
  return {};
}

// Binds the listing to the process environment and standard output, and turns an error into the
// failure text.
CommandOutcome config_command(const std::vector<std::filesystem::path>& config_paths, bool no_config,
                              const std::optional<std::string>& generator) {
  return CommandOutcome::from(run_config(config_paths, no_config, generator, settings::process_environment(), stdout));
}

}  // namespace tolvane::cli
