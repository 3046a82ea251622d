// How paths and names are written inside messages: lossy UTF-8 for paths, an escaped quoted form for names.
#include "base/text_display.h"

#include "platform/debug_quote.h"
#include "platform/utf8.h"

namespace tolvane::cli {

std::string display_path(const std::filesystem::path& path) { return platform::utf8_lossy(path.native()); }

std::string quoted_form(std::string_view text) { return platform::debug_quoted(text); }

}  // namespace tolvane::cli
