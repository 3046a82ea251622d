// An endpoint method's numpy-style docstring, shared by the client and raw-client methods and written through the
// method's printer at its depth. Document text lands inside the triple quotes, so it is written with backslashes
// doubled, and a run of three double quotes or a NUL, which would end the docstring or the module, is escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/departure_options.h"
#include "emit/clients/endpoint_signature.h"
#include "emit/python/code_printer.h"

namespace tolvane::emit::clients {

class MethodDocstring {
 public:
  // `indented_empty_lines`: every empty line of the docstring is written as its indentation alone, as root methods
  // of 3.1 documents have them. Lines of document text keep their indentation either way.
  MethodDocstring(python::CodePrinter& printer, bool indented_empty_lines)
      : printer_(printer), indented_empty_lines_(indented_empty_lines) {}

  // The quotes, the description, the parameters section (the positional parameters, then the keyword ones)
  // through the request options' entry, whose note is the byte-stream one when `byte_stream`, and an empty line.
  void open(const std::optional<std::string>& description, const EndpointSignature& signature, bool byte_stream);

  // The closing quotes.
  void close() { printer_.emit(R"(""")"); }

  // A heading and its rule of dashes.
  void section(std::string_view heading);

  // A line of generated text (an annotation, a line of an example) as it is.
  void line(std::string_view text) { printer_.line(text); }

  void empty_line();

  // A block of example code: its lines as they are, its empty lines as the docstring's. The docstring's value is
  // what help() shows and what a reader copies, so the example's own escapes are escaped again and the value is the
  // example as written.
  void example(std::string_view code, const base::DepartureOptions& departures);

  // "{name} : {annotation}", the description when there is one (an empty one as an empty line), an empty line.
  void positional_entry(std::string_view name, std::string_view annotation,
                        const std::optional<std::string>& description);

  // "{name} : {annotation}" (never the default), the description when there is one (an empty one as a line of
  // indentation), an empty line.
  void keyword_entry(const SignatureParameter& parameter);

  // Each line of the method's description (tabs as 4 spaces), then an empty line; nothing without one.
  void summary(const std::optional<std::string>& text);

  // Each line of the text a step deeper (tabs as 4 spaces), neither wrapped nor trimmed; an empty text or a final
  // line feed gives a line of indentation.
  void text(std::string_view text);

  // As `text`; nothing for no text, and one empty line for an empty one.
  void optional_text(const std::optional<std::string>& text);

 private:
  void pieces(std::string_view text);

  python::CodePrinter& printer_;
  bool indented_empty_lines_;
};

}  // namespace tolvane::emit::clients
