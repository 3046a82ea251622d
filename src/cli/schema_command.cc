// The `schema` command: prints the JSON Schema of the configuration file.
#include "cli/schema_command.h"

#include <cstdio>

#include "config_schema/config_schema.h"

namespace tolvane::cli {

// Reads no configuration and no environment; a failed write to standard output is reported by the command
// line when it flushes.
CommandOutcome schema_command() {
  const std::string text = config_schema::configuration_schema_text() + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  return CommandOutcome::success();
}

}  // namespace tolvane::cli
