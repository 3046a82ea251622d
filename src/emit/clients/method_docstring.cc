// The pieces of an endpoint method's docstring.
#include "emit/clients/method_docstring.h"

#include "emit/clients/method_signature.h"
#include "emit/python/docstring.h"
#include "emit/python/indentation.h"

namespace tolvane::emit {
namespace {

using python::indent;

// Each line-feed piece of the text (a final line feed gives a last, empty piece), made safe inside the
// docstring, tabs as 4 spaces, `spaces` deep.
void append_pieces(DocstringLines& lines, std::string_view text, std::size_t spaces) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
    std::string line = indent(spaces);
    for (const char c : python::docstring_line(piece, true)) {
      if (c == '\t') {
        line += "    ";
      } else {
        line += c;
      }
    }
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void append_entry_line(DocstringLines& lines, std::string_view name, std::string_view annotation) {
  lines.push_back(indent(8) + std::string(name) + " : " + std::string(annotation));
}

}  // namespace

void docstring_positional_entry(DocstringLines& lines, std::string_view name, std::string_view annotation,
                                const std::optional<std::string>& description) {
  append_entry_line(lines, name, annotation);
  docstring_optional_text_lines(lines, description);
  lines.emplace_back();
}

void docstring_keyword_entry(DocstringLines& lines, const SignatureParameter& parameter) {
  append_entry_line(lines, parameter.name, parameter.annotation);
  if (parameter.description) docstring_text_lines(lines, *parameter.description);
  lines.emplace_back();
}

void docstring_summary_lines(DocstringLines& lines, const std::optional<std::string>& text) {
  if (!text) return;
  append_pieces(lines, *text, 8);
  lines.emplace_back();
}

void docstring_text_lines(DocstringLines& lines, std::string_view text) { append_pieces(lines, text, 12); }

void docstring_optional_text_lines(DocstringLines& lines, const std::optional<std::string>& text) {
  if (!text) return;
  if (text->empty()) {
    lines.emplace_back();
    return;
  }
  docstring_text_lines(lines, *text);
}

DocstringLines docstring_opening(const std::optional<std::string>& description, const EndpointSignature& signature,
                                 bool byte_stream) {
  DocstringLines lines{std::string(kDocstringQuotes)};
  docstring_summary_lines(lines, description);
  lines.emplace_back(kParametersHeading);
  lines.emplace_back(kParametersRule);
  for (const PositionalParameter& parameter : signature.positional) {
    docstring_positional_entry(lines, parameter.name, parameter.annotation, parameter.description);
  }
  for (const SignatureParameter* parameter : partition_parameters(signature)) {
    docstring_keyword_entry(lines, *parameter);
  }
  lines.emplace_back(kRequestOptionsEntry);
  lines.emplace_back(byte_stream ? kRequestOptionsNoteBytes : kRequestOptionsNote);
  lines.emplace_back();
  return lines;
}

std::string join_docstring(const DocstringLines& lines) {
  std::size_t size = lines.size();
  for (const std::string& line : lines) size += line.size();
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace tolvane::emit
