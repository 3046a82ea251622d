// The per-generation values that the command line gives to one `generate` run, as settings read them.
#pragma once

#include "settings/generator_settings.h"

namespace tolvane::settings {

// The command line's settings layer, the strongest. Only per-generation keys are set (is_per_generation); a
// flag only as true, the audience list only when non-empty. An absent key leaves the setting to the
// environment, the config file or the built-in default.
using CliOverrides = GeneratorSettings;

}  // namespace tolvane::settings
