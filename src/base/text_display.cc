// How paths and names are written inside messages: lossy UTF-8 for paths, an escaped quoted form for names.
#include "base/text_display.h"

#include <algorithm>

#include "platform/debug_quote.h"
#include "platform/utf8.h"

namespace tolvane::base {

std::string display_path(const std::filesystem::path& path) { return platform::utf8_lossy(path.native()); }

std::string quoted_form(std::string_view text) { return platform::debug_quoted(text); }

std::vector<std::size_t> character_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);  // not a continuation byte
  }
  // The end offset closes the last character, so character i spans starts[i] to starts[i + 1], and
  // the count is starts.size() - 1 even for an empty text.
  starts.push_back(text.size());
  return starts;
}

std::pair<std::size_t, std::size_t> excerpt_window(std::size_t characters, std::size_t at, std::size_t width) {
  std::size_t first = 0;
  std::size_t last = characters;
  if (characters > width) {
    first = at > width / 3 ? at - width / 3 : 0;
    last = std::min(characters, first + width);
    // Near the end the window slides back to full width: 100 characters, at 90 and width 60 give
    // first 70 and last 100, then first 40. The subtraction cannot wrap, since last equals
    // characters here, which exceeds width.
    if (last - first < width) first = last - width;
  }
  return {first, last};
}

std::string excerpt(std::string_view text, std::size_t at) {
  const std::vector<std::size_t> starts = character_starts(text);
  const std::size_t characters = starts.size() - 1;
  // A position past the end is clamped, so it shows the text's tail.
  const auto [first, last] = excerpt_window(characters, std::min(at, characters), kExcerptCharacters);
  std::string out = first > 0 ? "\u2026" : "";
  out += text.substr(starts[first], starts[last] - starts[first]);
  if (last < characters) out += "\u2026";
  return out;
}

}  // namespace tolvane::base
