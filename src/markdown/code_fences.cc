// Keeping code fences of document text from pairing with the fences of the generated Markdown around it.
#include "markdown/code_fences.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::markdown {

namespace {

struct Fence {
  std::size_t marker = 0;  // offset of the first fence character in the text
  char character = '`';
  std::size_t length = 0;
  bool bare = true;        // nothing but white space after the run, so it can close a fence
};

// A fence line: at most three spaces, then three or more backticks (no backtick after them) or tildes.
std::optional<Fence> fence_of(std::string_view line, std::size_t line_start) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t indent = 0;
  while (indent < line.size() && indent < 4 && line[indent] == ' ') ++indent;
  if (indent > 3 || indent == line.size()) return std::nullopt;
  const char character = line[indent];
  if (character != '`' && character != '~') return std::nullopt;
  std::size_t end = indent;
  while (end < line.size() && line[end] == character) ++end;
  if (end - indent < 3) return std::nullopt;
  const std::string_view rest = line.substr(end);
  if (character == '`' && rest.find('`') != std::string_view::npos) return std::nullopt;
  return Fence{line_start + indent, character, end - indent, rest.find_first_not_of(" \t") == std::string_view::npos};
}

std::vector<std::size_t> line_starts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    starts.push_back(at + 1);
  }
  return starts;
}

// The first opening fence from line `first` on (scanned as outside any fence) that no later line closes.
std::optional<std::size_t> unmatched_opening(std::string_view text, const std::vector<std::size_t>& starts,
                                             std::size_t first) {
  bool open = false;
  std::size_t open_line = 0;
  Fence opening;
  for (std::size_t i = first; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : text.size();
    const std::optional<Fence> fence = fence_of(text.substr(starts[i], end - starts[i]), starts[i]);
    if (!fence) continue;
    if (!open) {
      open = true;
      open_line = i;
      opening = *fence;
    } else if (fence->character == opening.character && fence->length >= opening.length && fence->bare) {
      open = false;
    }
  }
  if (!open) return std::nullopt;
  return open_line;
}

}  // namespace

std::string with_fences_closed(std::string text) {
  if (text.find("```") == std::string::npos && text.find("~~~") == std::string::npos) return text;
  std::vector<std::size_t> starts = line_starts(text);
  std::size_t first = 0;
  // Lines before an unmatched opening fence are outside any fence, so the scan goes on after it.
  while (const std::optional<std::size_t> line = unmatched_opening(text, starts, first)) {
    const std::size_t end = *line + 1 < starts.size() ? starts[*line + 1] - 1 : text.size();
    const std::size_t marker = fence_of(std::string_view(text).substr(starts[*line], end - starts[*line]),
                                        starts[*line])->marker;
    text.insert(marker, 1, '\\');
    for (std::size_t i = *line + 1; i < starts.size(); ++i) ++starts[i];
    first = *line + 1;
  }
  return text;
}

}  // namespace tolvane::markdown
