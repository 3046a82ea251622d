// The pieces of an endpoint method's numpy-style docstring, shared by the client and raw-client methods. A
// docstring is a list of lines without line ends; the method writer joins them with line feeds. Document text
// lands inside the triple quotes, so it is written with backslashes doubled, and a run of three double quotes or
// a NUL, which would end the docstring or the module, is escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emit/clients/endpoint_signature.h"

namespace tolvane::emit {

using DocstringLines = std::vector<std::string>;

inline constexpr std::string_view kDocstringQuotes = "        \"\"\"";
inline constexpr std::string_view kParametersHeading = "        Parameters";
inline constexpr std::string_view kParametersRule = "        ----------";
inline constexpr std::string_view kReturnsHeading = "        Returns";
inline constexpr std::string_view kReturnsRule = "        -------";
inline constexpr std::string_view kYieldsHeading = "        Yields";
inline constexpr std::string_view kYieldsRule = "        ------";
inline constexpr std::string_view kExamplesHeading = "        Examples";
inline constexpr std::string_view kExamplesRule = "        --------";
inline constexpr std::string_view kRequestOptionsEntry = "        request_options : typing.Optional[RequestOptions]";
inline constexpr std::string_view kRequestOptionsNote = "            Request-specific configuration.";
// For methods that return a stream of bytes.
inline constexpr std::string_view kRequestOptionsNoteBytes =
    "            Request-specific configuration. You can pass in configuration such as `chunk_size`, and more to "
    "customize the request and response.";

// "        {name} : {annotation}", the description when there is one (an empty one as an empty line), an empty line.
void docstring_positional_entry(DocstringLines& lines, std::string_view name, std::string_view annotation,
                                const std::optional<std::string>& description);

// "        {name} : {annotation}" (never the default), the description when there is one (an empty one as a line
// of 12 spaces), an empty line.
void docstring_keyword_entry(DocstringLines& lines, const SignatureParameter& parameter);

// Each line of the method's description at 8 spaces (tabs as 4 spaces), then an empty line; nothing without one.
void docstring_summary_lines(DocstringLines& lines, const std::optional<std::string>& text);

// Each line of the text at 12 spaces (tabs as 4 spaces), neither wrapped nor trimmed; an empty text or a final
// line feed gives a line of 12 spaces.
void docstring_text_lines(DocstringLines& lines, std::string_view text);

// As `docstring_text_lines`; nothing for no text, and one empty line for an empty one.
void docstring_optional_text_lines(DocstringLines& lines, const std::optional<std::string>& text);

// The opening every endpoint method's docstring shares: the quotes, the description, the parameters section (the
// positional parameters, then the keyword ones) through the request options' entry, whose note is the byte-stream
// one when `byte_stream`, and an empty line.
DocstringLines docstring_opening(const std::optional<std::string>& description, const EndpointSignature& signature,
                                 bool byte_stream);

// The lines joined with one line feed between them.
std::string join_docstring(const DocstringLines& lines);

}  // namespace tolvane::emit
