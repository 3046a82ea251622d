// The strict reader of configuration files: YAML nodes into the settings records, with the reader's messages.
#pragma once

#include <string>
#include <string_view>

#include "settings/generator_settings.h"
#include "yaml/error.h"

namespace tolvane::settings {

// Parses one configuration text (a leading byte-order mark is skipped) into its record. The first fault of
// the text or of any record ends the reading; nothing is partly filled.
yaml::Result<FileConfig> parse_config_text(std::string_view text);

// The reader's message as the user sees it: the message, its position, and the offending line with a
// caret under the column.
std::string describe_config_error(const yaml::Error& error, std::string_view text);

}  // namespace tolvane::settings
