// Descriptions made into docstrings.
#include "ir/types/docstrings.h"

#include <string_view>

#include "platform/trim.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::ir {

namespace {

// Keeps leading white space by measuring where the trimmed view sits inside the original: for "
// ab \n" the trimmed "ab" starts at offset 2 with length 2, so the first 4 bytes, "  ab", are
// returned. The pointer subtraction needs the trimmed view to point into `text`, so the empty
// result returns before it.
std::string_view trim_end(std::string_view text) {
  const std::string_view trimmed = platform::trim_white_space(text);
  if (trimmed.empty()) return {};
  return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

bool is_blank(std::string_view text) { return platform::trim_white_space(text).empty(); }

// The start is the text's own when it opens an indented Attributes block, a line break, or one space and
// then a visible character.
bool keeps_start(std::string_view text, bool crlf_too) {
  if (text.starts_with("    ") && text.find("\n\n    Attributes:") != std::string_view::npos) {
    return true;
  }
  if (text.starts_with('\n')) return true;
  if (crlf_too && text.starts_with("\r\n")) return true;
  if (text.size() >= 2 && text[0] == ' ') {
    // Four bytes hold the longest UTF-8 character, and only the first decoded one is tested, so a
    // later character cut by the slice does not matter. Two opening spaces fail here, because the
    // second is itself white space.
    const std::u32string rest = platform::decode_utf8(text.substr(1, 4));
    return !rest.empty() && !platform::is_white_space(rest.front());
  }
  return false;
}

std::string_view drop_trailing_newlines(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> docstring_text(const std::optional<std::string>& description) {
  if (!description) return std::nullopt;
  std::string_view text = trim_end(*description);
  if (text.empty()) return std::nullopt;
  // With `false`, an opening "\r\n" does not protect the start and is trimmed away, unlike in
  // `definition_docstring`.
  if (!keeps_start(text, false)) text = platform::trim_start_white_space(text);
  std::string out;
  for (const char c : text) {
    if (c == '\t') {
      out += "    ";
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> definition_docstring(const std::optional<std::string>& description) {
  if (!description) return std::nullopt;
  std::string_view text = *description;
  bool final_newline = false;
  const std::size_t last_newline = text.rfind('\n');
  if (last_newline != std::string_view::npos) {
    const std::string_view after = text.substr(last_newline + 1);
    const std::string_view before = text.substr(0, last_newline);
    // "Foo\n  " passes and becomes "Foo\n". "Foo\n" does not, since nothing follows its line feed,
    // and `trim_end` then drops that line feed. "\n  " fails too, as nothing visible comes before,
    // and ends as the empty text.
    if (!after.empty() && is_blank(after) && !is_blank(before)) {
      text = drop_trailing_newlines(before);
      final_newline = true;
    }
  }
  if (!final_newline) text = trim_end(text);
  if (is_blank(text)) return std::string();
  if (!keeps_start(text, true)) text = platform::trim_start_white_space(text);
  std::string out(text);
  // Added last because `text` had its own trailing line breaks removed above; exactly one comes
  // back, however many there were.
  if (final_newline) out += '\n';
  return out;
}

std::optional<std::string> trim_trailing_newlines(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string(drop_trailing_newlines(*text));
}

}  // namespace tolvane::ir
