// The per-generation values of a parsed `generate` command.
#include "cli/cli_overrides.h"

namespace tolvane::cli {

// Copies the values of a generate command into the settings layer's override record. Flags are
// copied only when true and audiences only when not empty, so an option that was not given stays
// unset instead of reading as an explicit false or empty list.
settings::CliOverrides overrides_from(const GenerateCmd& command) {
  settings::CliOverrides overrides;
  overrides.spec = command.spec;
  overrides.output = command.output;
  overrides.package_name = command.package_name;
  overrides.project_name = command.project_name;
  overrides.client_class_name = command.client_class_name;
  if (!command.audiences.empty()) overrides.audiences = command.audiences;
  overrides.default_max_retries = command.default_max_retries;
  if (command.audience_strict) overrides.audience_strict = true;
  if (command.vorn_strict) overrides.vorn_strict = true;
  overrides.enum_type = command.enum_type;
  overrides.layout = command.layout;
  overrides.extra_fields = command.extra_fields;
  return overrides;
}

}  // namespace tolvane::cli
