// Text helpers shared by the departure rules: trimming, line splitting, calls and tokens of generated code.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::departures {

// Unicode white space removed at both ends, at the start, or at the end.
std::string_view trim_text(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);

// The leading white space of a line, and the line without it.
std::string_view indentation_of(std::string_view line);
std::string_view rest_of(std::string_view line);

// Lines split at "\n", a "\r" before it dropped; no empty last line after a final "\n".
std::vector<std::string> text_lines(std::string_view text);

// A whole file as text, or none when it cannot be read.
std::optional<std::string> read_text_file(const std::filesystem::path& path);

// "client = Name(" with nothing before or after; the name alphanumeric or "_".
bool is_client_constructor_line(std::string_view text);

// A line whose rest, after an optional "await ", begins with "client." and has at least 7 characters.
bool is_client_call_line(std::string_view line);

// The indentation and name of "name=suffix" (an ASCII identifier before the first "=").
std::optional<std::pair<std::string_view, std::string_view>> parse_keyword_line(std::string_view line,
                                                                                 std::string_view suffix);

// Runs of identifier characters as one token each; every other character a token of its own.
std::vector<std::string_view> split_identifier_tokens(std::string_view text);

// Whether the two lines split into as many tokens (above) and differ in at least one, each differing pair
// (the reference's token, tolvane's) one that `may_differ` accepts.
bool differ_only_in_tokens(std::string_view reference_line, std::string_view tolvane_line,
                           const std::function<bool(std::string_view, std::string_view)>& may_differ);

// A call split at its top-level commas: the callee and the non-empty argument texts as written.
struct CallText {
  std::string callee;
  std::vector<std::string> arguments;
};
std::optional<CallText> parse_call(std::string_view text);

// One request call of a raw client module: the line that opens it and one past the line that closes it.
struct RequestCallLines {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The line by which a raw client's method that may answer nothing returns None for an empty body before parsing it.
inline constexpr std::string_view kEmptyBodyGuard = "if _response is None or not _response.text.strip():";

// Whether a generated file's path is a raw client module's.
bool is_raw_client_module(std::string_view path);

// The request calls of a raw client module's lines, each from its opening line to its closing parenthesis.
std::vector<RequestCallLines> request_calls(const std::vector<std::string>& lines);

// A request call's text without white space and without the commas that close a bracket, so that the layouts the
// formatter may choose for one call read the same.
std::string squeezed_call(const std::vector<std::string>& lines, RequestCallLines call);

// The lines joined, each ended by "\n", with the arguments of every call of the given classes replaced by "..."
// (`Problem_Self(...)`); none when a call does not close.
std::optional<std::string> without_call_arguments(const std::vector<std::string>& lines,
                                                  const std::set<std::string>& classes);

// A raw client module's lines with the parsed success branch of each method `track` marks written as one return:
// the `_data = typing.cast(... parse_obj_as(...))` block and its `return X(response=_response, data=_data)` become
// `return X` followed by `returned_tail`, and the import of parse_obj_as goes when nothing else calls it. `track`
// is given each line and whether the method so far is marked, and says whether it is marked from that line on.
// None when no such block was found.
std::optional<std::vector<std::string>> parsed_successes_folded(
    const std::vector<std::string>& lines, const std::function<bool(std::string_view line, bool marked)>& track,
    std::string_view returned_tail);

}  // namespace tolvane::departures
