// Merging a later configuration file into the accumulated one, field by field.
#include "settings/config_merge.h"

namespace tolvane::settings {

namespace {

template <typename T>
void merge_field(std::optional<T>& accumulated, const std::optional<T>& later) {
  if (later) accumulated = later;
}

// A later block without a command keeps the accumulated command.
void merge_field(std::optional<ReferenceSettings>& accumulated, const std::optional<ReferenceSettings>& later) {
  if (!later) return;
  if (!accumulated) accumulated.emplace();
  merge_field(accumulated->command, later->command);
}

}  // namespace

void merge_settings(GeneratorSettings& accumulated, const GeneratorSettings& later) {
  visit_settings([](const SettingKey&, auto& into, const auto& from) { merge_field(into, from); }, accumulated,
                 later);
}

void merge_file_config(FileConfig& accumulated, const FileConfig& later) {
  merge_settings(accumulated.shared, later.shared);
  for (const auto& [name, settings] : later.generators) {
    // A new name is appended with every field unset, then merged like any other.
    merge_settings(accumulated.generators[name], settings);
  }
}

}  // namespace tolvane::settings
