/*
 * Cuts text by searching forward from the end of the last match; the slash pieces are views into
 * the caller's text, which must outlive them.
 */
#include "base/text_pieces.h"

namespace tolvane::base {

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would match at `at` without advancing it, so the loop would never end.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, at)) {
    out.append(text.substr(at, found - at)).append(to);
    at = found + from.size();
  }
  out.append(text.substr(at));
  return out;
}

std::vector<std::string_view> split_slashes(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t slash = text.find('/');
    pieces.push_back(text.substr(0, slash));
    if (slash == std::string_view::npos) return pieces;
    text.remove_prefix(slash + 1);
  }
}

}  // namespace tolvane::base
