// The pieces of an endpoint method's docstring.
#include "emit/clients/method_docstring.h"

#include <string>
#include <utility>

#include "base/departure.h"
#include "emit/clients/method_signature.h"
#include "emit/python/docstring.h"

namespace tolvane::emit::clients {

// Each line-feed piece of the text (a final line feed gives a last, empty piece), made safe inside the docstring,
// tabs as 4 spaces, at the printer's depth.
void MethodDocstring::pieces(std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    // On the last piece `end` is npos, which makes `substr` take all that is left. `"a\n\nb"`
    // gives `a`, an empty piece and `b`; an empty text still gives one empty piece.
    const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
    std::string line = python::docstring_line(piece, true);
    if (line.find('\t') != std::string::npos) {
      std::string expanded;
      expanded.reserve(line.size() + 8);
      for (const char c : line) {
        if (c == '\t') {
          expanded += "    ";
        } else {
          expanded += c;
        }
      }
      line = std::move(expanded);
    }
    // An empty piece is always an indentation line, whatever `indented_empty_lines_` says; that
    // setting governs the separators of `empty_line`.
    if (line.empty()) {
      printer_.indentation_line();
    } else {
      printer_.line(line);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void MethodDocstring::empty_line() {
  if (indented_empty_lines_) {
    printer_.indentation_line();
  } else {
    printer_.blank_line();
  }
}

// The code is escaped and printed as a whole and does not go through `pieces`, so its tabs are not
// expanded here. The departure sets the flag that `pieces` always passes as true.
void MethodDocstring::example(std::string_view code, const base::DepartureOptions& departures) {
  const std::string escaped =
      python::docstring_line(code, departs(departures, base::Departure::kDocstringExampleEscapes));
  if (indented_empty_lines_) {
    printer_.line_with_indented_blanks(escaped);
  } else {
    printer_.line(escaped);
  }
}

void MethodDocstring::section(std::string_view heading) {
  printer_.line(heading);
  // The underline is as long as the heading: `Parameters` gets 10 hyphens.
  printer_.line(std::string(heading.size(), '-'));
}

void MethodDocstring::positional_entry(std::string_view name, std::string_view annotation,
                                       const std::optional<std::string>& description) {
  printer_.emit("$name$ : $annotation$", {{"name", name}, {"annotation", annotation}});
  optional_text(description);
  empty_line();
}

// Differs from `positional_entry` on an empty description: it goes through `text` and gives an
// indentation line, while `optional_text` writes an `empty_line`.
void MethodDocstring::keyword_entry(const SignatureParameter& parameter) {
  printer_.emit("$name$ : $annotation$", {{"name", parameter.name}, {"annotation", parameter.annotation}});
  if (parameter.description) text(*parameter.description);
  empty_line();
}

void MethodDocstring::summary(const std::optional<std::string>& text) {
  // Without a description not even the separating line is written.
  if (!text) return;
  pieces(*text);
  empty_line();
}

void MethodDocstring::text(std::string_view text) {
  // The indent lasts as long as `deeper` is in scope, so it has to be a named variable that
  // outlives the call to `pieces`.
  auto deeper = printer_.indent();
  pieces(text);
}

void MethodDocstring::optional_text(const std::optional<std::string>& text) {
  if (!text) return;
  if (text->empty()) {
    empty_line();
    return;
  }
  // The parameter hides the method of the same name, hence `this->`.
  this->text(*text);
}

// Writes the opening quotes, the summary and the whole parameter section, but leaves the docstring
// open: the closing quotes are up to the caller, who can add further sections first.
void MethodDocstring::open(const std::optional<std::string>& description, const EndpointSignature& signature,
                           bool byte_stream) {
  printer_.emit(R"(""")");
  summary(description);
  section("Parameters");
  for (const PositionalParameter& parameter : signature.positional) {
    positional_entry(parameter.name, parameter.annotation, parameter.description);
  }
  for (const SignatureParameter* parameter : partition_parameters(signature)) keyword_entry(*parameter);
  // `request_options` is not part of `EndpointSignature`, so its entry is written by hand after
  // all the others.
  printer_.emit("request_options : typing.Optional[RequestOptions]");
  {
    auto note = printer_.indent();
    // Methods that return a stream of bytes say what the options can tune.
    printer_.emit(byte_stream ? "Request-specific configuration. You can pass in configuration such as `chunk_size`, "
                                "and more to customize the request and response."
                              : "Request-specific configuration.");
  }
  empty_line();
}

}  // namespace tolvane::emit::clients
