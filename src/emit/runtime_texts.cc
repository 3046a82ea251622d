// Lookup of the compiled-in runtime texts by path; the table itself is generated at build time.
#include "emit/runtime_texts.h"

namespace tolvane::emit {

std::optional<std::string_view> runtime_text(std::string_view path) {
  for (const RuntimeText& entry : runtime_texts()) {
    if (entry.path == path) return entry.text;
  }
  return std::nullopt;
}

}  // namespace tolvane::emit
