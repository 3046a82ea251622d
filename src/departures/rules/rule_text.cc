// Text helpers shared by the departure rules.
#include "departures/rules/rule_text.h"


#include "base/text_pieces.h"
#include "departures/tree_reader.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::departures {

namespace {

// The byte length of the white-space character that starts at `at`, or 0.
std::size_t white_space_at(std::string_view text, std::size_t at) {
  // The caller must pass an `at` below the text's size, as the byte is read unchecked;
  // `trim_start` tests this in its loop condition.
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return platform::is_white_space(byte) ? 1 : 0;
  // The lead byte alone gives the UTF-8 length: 0xE3, for example, announces 3 bytes. A sequence
  // that would run past the end of the text counts as no white space.
  std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
  if (at + length > text.size()) return 0;
  std::u32string decoded = platform::decode_utf8(text.substr(at, length));
  // The bytes must decode to exactly one character, so a malformed sequence that yields several or
  // none stops the trimming instead of being cut in part.
  return decoded.size() == 1 && platform::is_white_space(decoded[0]) ? length : 0;
}

// The byte length of the white-space character that ends just before `end`, or 0.
std::size_t white_space_before(std::string_view text, std::size_t end) {
  // `end` must be above 0, or the subtraction wraps around. From the last byte the loop below
  // steps back over continuation bytes (10xxxxxx) to the lead byte, spanning at most 4 bytes.
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4) --start;
  std::size_t length = white_space_at(text, start);
  // The character found must reach exactly to `end`. A length of 0 also fails this test, because
  // `start` is below `end`.
  return start + length == end ? length : 0;
}

bool is_identifier_char(char32_t c) { return c == U'_' || platform::is_alphanumeric(c); }

bool is_ascii_identifier_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// The result is a view into the caller's text, as with the other trimming helpers, so that text
// has to outlive it.
std::string_view trim_start(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = white_space_at(text, at);
    if (length == 0) break;
    at += length;
  }
  return text.substr(at);
}

std::string_view trim_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t length = white_space_before(text, end);
    if (length == 0) break;
    end -= length;
  }
  return text.substr(0, end);
}

std::string_view trim_text(std::string_view text) { return trim_end(trim_start(text)); }

std::string_view indentation_of(std::string_view line) {
  // What trimming removed is the indentation: 6 characters of which 4 remain give the first 2. A
  // line of nothing but white space is all indentation.
  return line.substr(0, line.size() - trim_start(line).size());
}

std::string_view rest_of(std::string_view line) { return trim_start(line); }

std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The loop stops once `start` reaches the size, which is why a final "\n" adds no empty line,
  // while "a\n\nb" still gives "a", "" and "b".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // A last line without "\n" is kept exactly as it stands, including a "\r" at its end.
      lines.emplace_back(text.substr(start));
      break;
    }
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::optional<std::string> read_text_file(const std::filesystem::path& path) {
  base::Result<std::string, base::IoError> bytes = read_tree_file(path);
  if (!bytes.ok()) return std::nullopt;
  return std::move(bytes).value();
}

bool is_client_constructor_line(std::string_view text) {
  // The prefix takes 9 characters and the parenthesis 1, so the minimum of 11 demands a name of at
  // least one character. For "client = Foo(", 13 long, the name is the 3 characters from position
  // 9.
  if (!text.starts_with("client = ") || !text.ends_with('(') || text.size() < 11) return false;
  std::u32string name = platform::decode_utf8(text.substr(9, text.size() - 10));
  for (char32_t c : name) {
    if (!is_identifier_char(c)) return false;
  }
  return true;
}

bool is_client_call_line(std::string_view line) {
  std::string_view rest = rest_of(line);
  if (rest.starts_with("await ")) rest.remove_prefix(6);
  return rest.size() >= 7 && rest.starts_with("client.");
}

std::optional<std::pair<std::string_view, std::string_view>> parse_keyword_line(std::string_view line,
                                                                                 std::string_view suffix) {
  std::string_view indent = indentation_of(line);
  std::string_view rest = line.substr(indent.size());
  std::size_t equals = rest.find('=');
  // Refusing an empty name here is what makes reading `name[0]` below valid.
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  std::string_view name = rest.substr(0, equals);
  auto ascii_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!ascii_letter(name[0])) return std::nullopt;
  for (char c : name) {
    if (!ascii_letter(c) && !(c >= '0' && c <= '9')) return std::nullopt;
  }
  // Everything after the first "=" has to equal the suffix, trailing spaces included. With the
  // suffix "None,", the line "    id=None," gives the indentation of 4 spaces and "id"; "id =
  // None," fails earlier on the space in its name.
  if (rest.substr(equals + 1) != suffix) return std::nullopt;
  return std::pair{indent, name};
}

std::vector<std::string_view> split_identifier_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  // `npos` means that no identifier run is open; otherwise this is the byte where the current run
  // began.
  std::size_t run_start = std::string_view::npos;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    // A character cut off by the end of the text is shortened to the bytes left, so the tokens put
    // together always give the whole text back.
    if (at + length > text.size()) length = text.size() - at;
    std::u32string decoded = platform::decode_utf8(text.substr(at, length));
    bool identifier = decoded.size() == 1 && is_identifier_char(decoded[0]);
    if (identifier) {
      if (run_start == std::string_view::npos) run_start = at;
    } else {
      // The open run goes out before the character that ended it, which keeps the tokens in text
      // order: "a_b=1," gives "a_b", "=", "1" and ",".
      if (run_start != std::string_view::npos) tokens.push_back(text.substr(run_start, at - run_start));
      run_start = std::string_view::npos;
      tokens.push_back(text.substr(at, length));
    }
    at += length;
  }
  if (run_start != std::string_view::npos) tokens.push_back(text.substr(run_start));
  return tokens;
}

bool differ_only_in_tokens(std::string_view reference_line, std::string_view tolvane_line,
                           const std::function<bool(std::string_view, std::string_view)>& may_differ) {
  const std::vector<std::string_view> theirs = split_identifier_tokens(reference_line);
  const std::vector<std::string_view> ours = split_identifier_tokens(tolvane_line);
  // Tokens are compared by position, so differing counts leave nothing to pair.
  if (theirs.size() != ours.size()) return false;
  bool any = false;
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    if (theirs[i] == ours[i]) continue;
    if (!may_differ(theirs[i], ours[i])) return false;
    any = true;
  }
  // Equal lines give false, since no pair differed.
  return any;
}

std::optional<CallText> parse_call(std::string_view text) {
  std::size_t open = text.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  CallText call{std::string(text.substr(0, open)), {}};
  int depth = 0;
  char quote = 0;
  bool escaped = false;
  std::size_t start = open + 1;
  // The scan starts on the opening parenthesis itself, so depth 1 means directly inside the call.
  // `f(a, [b, c])` splits only at its first comma, into "a" and " [b, c]" with the leading space
  // kept.
  for (std::size_t i = open; i < text.size(); ++i) {
    char c = text[i];
    // Inside a string, brackets and commas have no effect; a backslash shields the next character,
    // so an escaped quote does not end the string.
    if (quote != 0) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) return std::nullopt;
      if (depth >= 2) {
        --depth;
        continue;
      }
      // The bracket that closes the call must be the last character of the text: `f(a).b` is no
      // match.
      if (c != ')' || i + 1 != text.size()) return std::nullopt;
      // The test drops the empty piece left by `f()` or by a comma just before the closing
      // parenthesis.
      if (i > start) call.arguments.emplace_back(text.substr(start, i - start));
      return call;
    } else if (c == ',' && depth == 1) {
      if (i > start) call.arguments.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return std::nullopt;
}

bool is_raw_client_module(std::string_view path) {
  // The slash in the second test keeps out names that merely end alike, such as
  // "my_raw_client.py".
  return path == "raw_client.py" || path.ends_with("/raw_client.py");
}

std::string squeezed_call(const std::vector<std::string>& lines, RequestCallLines call) {
  std::string text;
  for (std::size_t i = call.start; i < call.end; ++i) {
    for (const char c : lines[i]) {
      if (c == ' ' || c == '\t') continue;
      // The text is gathered across lines, so a comma ending one line is still dropped when the
      // next begins with the bracket: "f(", "a," and ")" give "f(a)".
      if ((c == ')' || c == '}' || c == ']') && !text.empty() && text.back() == ',') text.pop_back();
      text.push_back(c);
    }
  }
  return text;
}

std::vector<RequestCallLines> request_calls(const std::vector<std::string>& lines) {
  std::vector<RequestCallLines> calls;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].ends_with("_client_wrapper.httpx_client.request(")) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end] != "        )") ++end;
    // A call that never closes ends the search, and the calls found before it are still returned.
    if (end == lines.size()) break;
    calls.push_back({i, end + 1});
    // The search resumes after the closing line, so the ranges never overlap.
    i = end;
  }
  return calls;
}

std::optional<std::string> without_call_arguments(const std::vector<std::string>& lines,
                                                  const std::set<std::string>& classes) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  for (const std::string& name : classes) {
    const std::string call = name + "(";
    for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
      // An identifier character just before the match means a longer name: for `Foo`, the text
      // `MyFoo(` is left alone.
      if (at > 0 && is_ascii_identifier_byte(text[at - 1])) continue;
      const std::size_t open = at + name.size();
      std::size_t depth = 0;
      std::size_t close = open;
      // Counting starts at the call's own parenthesis, so the depth returns to 0 at its partner
      // and nested calls are passed over.
      for (; close < text.size(); ++close) {
        if (text[close] == '(') ++depth;
        if (text[close] == ')' && --depth == 0) break;
      }
      if (close >= text.size()) return std::nullopt;
      // Line breaks between the parentheses go too, so a call over several lines becomes one.
      // `Foo(a, b(c))` and `Foo()` both end as `Foo(...)`.
      text.replace(open + 1, close - open - 1, "...");
    }
  }
  return text;
}

std::optional<std::vector<std::string>> parsed_successes_folded(
    const std::vector<std::string>& lines, const std::function<bool(std::string_view line, bool marked)>& track,
    std::string_view returned_tail) {
  constexpr std::string_view kParsedTail = "(response=_response, data=_data)";
  std::vector<std::string> out;
  bool marked = false;
  bool changed = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // `track` sees lines in order and its answer carries over to the next call. The lines folded
    // below, after the opening one, are skipped and never reach it.
    marked = track(line, marked);
    if (marked && trim_text(line) == "_data = typing.cast(") {
      const std::string_view indent = indentation_of(line);
      std::size_t end = i + 1;
      // The block ends at the first `return` with the same indentation as its opening line; deeper
      // lines belong to the cast.
      while (end < lines.size() &&
             !(indentation_of(lines[end]) == indent && rest_of(lines[end]).starts_with("return "))) {
        ++end;
      }
      if (end == lines.size()) return std::nullopt;
      const std::string_view returned = trim_text(lines[end]);
      // One marked block with another kind of return makes the whole result none, not just that
      // block unfolded.
      if (!returned.ends_with(kParsedTail)) return std::nullopt;
      out.push_back(std::string(indent) + std::string(returned.substr(0, returned.size() - kParsedTail.size())) +
                    std::string(returned_tail));
      i = end;
      changed = true;
      continue;
    }
    out.push_back(line);
  }
  if (!changed) return std::nullopt;
  bool parses = false;
  // The parenthesis in the search text keeps the import line itself from counting as a use.
  for (const std::string& line : out) parses = parses || line.find("parse_obj_as(") != std::string::npos;
  if (!parses) {
    std::erase_if(out, [](const std::string& line) {
      // Only an import of this single name is removed; a line that imports other names before it
      // does not end this way and stays.
      return line.starts_with("from ") && line.ends_with(".core.pydantic_utilities import parse_obj_as");
    });
  }
  return out;
}

}  // namespace tolvane::departures
