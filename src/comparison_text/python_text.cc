// Comment and trailing-blank normalisation of Python source, so two modules compare by what they do.
#include "comparison_text/python_text.h"

#include <cstddef>

namespace tolvane::comparison_text {

namespace {

enum class LexState { kCode, kSingle, kDouble, kTripleSingle, kTripleDouble };

char quote_of(LexState state) {
  return (state == LexState::kSingle || state == LexState::kTripleSingle) ? '\'' : '"';
}

bool is_triple(LexState state) { return state == LexState::kTripleSingle || state == LexState::kTripleDouble; }

}  // namespace

// Every character that changes the state is ASCII and UTF-8 never uses ASCII bytes inside a multi-byte
// character, so scanning bytes gives the same result as scanning characters.
std::string normalize_python_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::string line;
  LexState state = LexState::kCode;
  bool escaped = false;

  const auto finish_line = [&] {
    if (state == LexState::kCode) {
      std::size_t end = line.size();
      while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
      line.resize(end);
    }
    out += line;
    line.clear();
  };

  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c == '\n') {
      finish_line();
      out += '\n';
      escaped = false;
      ++i;
      continue;
    }
    if (state == LexState::kCode) {
      if (c == '"' || c == '\'') {
        const bool triple = i + 2 < n && text[i + 1] == c && text[i + 2] == c;
        if (triple) {
          line.append(3, c);
          state = c == '"' ? LexState::kTripleDouble : LexState::kTripleSingle;
          i += 3;
        } else {
          line += c;
          state = c == '"' ? LexState::kDouble : LexState::kSingle;
          ++i;
        }
      } else if (c == '#') {
        while (i < n && text[i] != '\n') ++i;
      } else {
        line += c;
        ++i;
      }
      continue;
    }
    if (escaped) {
      line += c;
      escaped = false;
      ++i;
      continue;
    }
    if (c == '\\') {
      line += c;
      escaped = true;
      ++i;
      continue;
    }
    const char quote = quote_of(state);
    if (!is_triple(state)) {
      line += c;
      if (c == quote) state = LexState::kCode;
      ++i;
      continue;
    }
    if (c == quote && i + 2 < n && text[i + 1] == quote && text[i + 2] == quote) {
      line.append(3, quote);
      state = LexState::kCode;
      i += 3;
      continue;
    }
    line += c;
    ++i;
  }
  finish_line();
  return out;
}

}  // namespace tolvane::comparison_text
