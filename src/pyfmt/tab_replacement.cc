#include "pyfmt/tab_replacement.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace tolvane::pyfmt {

namespace {

constexpr std::string_view kFourSpaces = "    ";

bool is_prefix_letter(char c) {
  switch (c) {
    case 'r': case 'R': case 'b': case 'B': case 'f': case 'F': case 'u': case 'U':
      return true;
    default:
      return false;
  }
}

// Whether the string literal opening at `quote` is raw: an `r` among the prefix letters right before it.
bool raw_literal(std::string_view text, std::size_t quote) {
  std::size_t start = quote;
  while (start > 0 && is_prefix_letter(text[start - 1])) --start;
  // A name that merely ends in such letters (`attr"`) cannot stand before a quote in generated code; the prefix is
  // at most two letters.
  if (quote - start > 2) return false;
  for (std::size_t i = start; i < quote; ++i) {
    if (text[i] == 'r' || text[i] == 'R') return true;
  }
  return false;
}

}  // namespace

void replace_tabs(std::string& text, LiteralTabs literal_tabs) {
  if (text.find('\t') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 16);
  enum class State { kCode, kComment, kLine, kTriple };
  State state = State::kCode;
  char quote = 0;
  bool raw = false;
  const std::string_view view(text);
  for (std::size_t i = 0; i < view.size(); ++i) {
    const char c = view[i];
    if (c == '\t') {
      if (state == State::kLine && literal_tabs == LiteralTabs::kEscaped) {
        out += raw ? "\t" : "\\t";
      } else {
        out += kFourSpaces;
      }
      continue;
    }
    out += c;
    switch (state) {
      case State::kCode:
        if (c == '#') {
          state = State::kComment;
        } else if (c == '"' || c == '\'') {
          quote = c;
          raw = raw_literal(view, i);
          if (view.substr(i, 3) == std::string(3, c)) {
            out.append(2, c);
            i += 2;
            state = State::kTriple;
          } else {
            state = State::kLine;
          }
        }
        break;
      case State::kComment:
        if (c == '\n') state = State::kCode;
        break;
      case State::kLine:
        if (c == '\\' && i + 1 < view.size() && view[i + 1] == '\t') {
          // A backslash before a tab stands for itself: written so once the tab is an escape too.
          if (literal_tabs == LiteralTabs::kEscaped && !raw) {
            out += "\\t";
          } else {
            out += raw && literal_tabs == LiteralTabs::kEscaped ? std::string_view("\t") : kFourSpaces;
          }
          ++i;
        } else if (c == '\\' && i + 1 < view.size()) {
          out += view[++i];
        } else if (c == quote || c == '\n') {
          state = State::kCode;
        }
        break;
      case State::kTriple:
        if (c == '\\' && i + 1 < view.size() && view[i + 1] != '\t') {
          out += view[++i];
        } else if (c == quote && view.substr(i, 3) == std::string(3, quote)) {
          out.append(2, quote);
          i += 2;
          state = State::kCode;
        }
        break;
    }
  }
  text = std::move(out);
}

}  // namespace tolvane::pyfmt
