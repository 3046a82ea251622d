// The strict reader of configuration files: YAML nodes into the settings records, with the reader's messages.
#pragma once

#include <string>
#include <string_view>

#include "base/text_display.h"
#include "settings/generator_settings.h"
#include "yaml/error.h"

namespace tolvane::settings {

// Whether a message about a configuration file may quote the file's text, and why not when it may not.
enum class ConfigText {
  kQuoted,
  kThroughLink,   // reached through a symbolic link: it may be a credentials file that a repository links to
  kOutsideTree,   // lies outside the working tree
  kNulBytes,      // holds NUL bytes: a dump of memory or of an environment, not a configuration
};

// Parses one configuration text (a leading byte-order mark is skipped) into its record. The first fault of
// the text or of any record ends the reading; nothing is partly filled. Unless `shown` is kQuoted, no
// message quotes a key, word or tag of the text.
yaml::Result<FileConfig> parse_config_text(std::string_view text, ConfigText shown = ConfigText::kQuoted);

// The longest excerpt of the offending line, in characters; a longer line is cut around the column.
inline constexpr std::size_t kExcerptCharacters = base::kExcerptCharacters;

// The reader's message as the user sees it: the message and its position, then, when `shown` is kQuoted,
// the offending line (cut to kExcerptCharacters) with a caret under the column; otherwise a note that says
// why the text is not shown.
std::string describe_config_error(const yaml::Error& error, std::string_view text,
                                  ConfigText shown = ConfigText::kQuoted);

}  // namespace tolvane::settings
