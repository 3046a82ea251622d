// The per-generation values that the command line gives to one `generate` run, as settings read them.
#include "settings/cli_overrides.h"

namespace tolvane::settings {

bool CliOverrides::any() const {
  return spec || output || package_name || project_name || client_class_name || audiences ||
         default_max_retries || audience_strict || vorn_strict || enum_type || layout || extra_fields;
}

}  // namespace tolvane::settings
