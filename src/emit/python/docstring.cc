// The triple-quoted docstring block of a text.
#include "emit/python/docstring.h"

#include <cstddef>
#include <string>
#include <utility>

#include "naming/python_literal.h"

namespace tolvane::emit::python {
namespace {

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool hex_digits_follow(std::string_view text, std::size_t from, std::size_t count) {
  if (text.size() - from < count) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!is_hex_digit(text[i])) return false;
  }
  return true;
}

// Whether an unescaped backslash at `at` starts an escape that Python refuses to compile: a \x, \u or \U
// without its hex digits, a \U beyond the last code point, or any \N (whose name may be unknown).
bool starts_malformed_escape(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return false;
  switch (text[at + 1]) {
    case 'x':
      return !hex_digits_follow(text, at + 2, 2);
    case 'u':
      return !hex_digits_follow(text, at + 2, 4);
    case 'U':
      return !hex_digits_follow(text, at + 2, 8) ||
             std::stoul(std::string(text.substr(at + 2, 8)), nullptr, 16) > 0x10FFFF;
    case 'N':
      return true;
    default:
      return false;
  }
}

// Whether the character at `at` is written as its escape: NUL, which Python refuses in source text, the other C0
// controls but the tab and the line ends, and the invisible controls, which would show a reader something else than the text holds.
bool escaped_in_docstring(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c < 0x20) return c != '\t' && c != '\r' && c != '\n';
  char32_t invisible = 0;
  return c >= 0x7F && naming::invisible_control_length(text, at, invisible) != 0;
}

// One line of the text inside the docstring. Every third double quote in a row is escaped so that the text
// cannot close the docstring, and the characters `escaped_in_docstring` names are written as their escapes.
void append_line(std::string& out, std::string_view line, bool escape_backslashes) {
  std::size_t quotes = 0;       // double quotes in a row so far
  std::size_t backslashes = 0;  // backslashes in a row so far, as the text has them
  out.reserve(out.size() + line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Any other character ends both runs and is copied as it is, so the stretch up to the next one that
    // matters is copied whole.
    std::size_t next = i;
    while (next < line.size() && line[next] != '\\' && line[next] != '"' && !escaped_in_docstring(line, next)) ++next;
    if (next != i) {
      out.append(line, i, next - i);
      quotes = 0;
      backslashes = 0;
      i = next;
      if (i == line.size()) break;
    }
    const char c = line[i];
    if (c == '\\') {
      quotes = 0;
      ++backslashes;
      if (escape_backslashes) {
        out += "\\\\";
      } else {
        out += c;
        // An odd run escapes the next character; an escape Python refuses is kept as text instead.
        if (backslashes % 2 == 1 && starts_malformed_escape(line, i)) out += '\\';
      }
      continue;
    }
    const bool escaped = !escape_backslashes && backslashes % 2 == 1;
    backslashes = 0;
    if (escaped_in_docstring(line, i)) {
      // After a backslash of the text's own, a second one keeps that backslash as it reads.
      if (escaped) out += '\\';
      char32_t invisible = static_cast<unsigned char>(c);
      const std::size_t length =
          static_cast<unsigned char>(c) < 0x7F ? 1 : naming::invisible_control_length(line, i, invisible);
      naming::append_code_point_escape(out, invisible);
      i += length - 1;
      quotes = 0;
      continue;
    }
    if (c != '"' || escaped) {
      quotes = 0;
      out += c;
      continue;
    }
    if (++quotes == 3) {
      out += "\\\"";
      quotes = 0;
      continue;
    }
    out += c;
  }
}

}  // namespace

std::string docstring_line(std::string_view line, bool escape_backslashes) {
  std::string out;
  append_line(out, line, escape_backslashes);
  return out;
}

std::string render_docstring(std::string_view text, std::size_t levels, bool escape_backslashes) {
  CodePrinter printer(levels);
  print_docstring(text, escape_backslashes, printer);
  return std::move(printer).block();
}

void print_docstring(std::string_view text, bool escape_backslashes, CodePrinter& printer) {
  printer.line("\"\"\"");
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string line = docstring_line(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), escape_backslashes);
    // Lines of the text that are empty keep the docstring's indentation.
    if (line.empty()) {
      printer.indentation_line();
    } else {
      printer.line(line);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  printer.line("\"\"\"");
}

}  // namespace tolvane::emit::python
