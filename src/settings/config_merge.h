// Merging a later configuration file into the accumulated one, field by field.
#pragma once

#include "settings/generator_settings.h"

namespace tolvane::settings {

// Every field that `later` sets replaces the accumulated one (lists whole, the reference command on its own);
// generators merge by exact name, new names appended in the later file's order.
void merge_settings(GeneratorSettings& accumulated, const GeneratorSettings& later);
void merge_file_config(FileConfig& accumulated, const FileConfig& later);

}  // namespace tolvane::settings
