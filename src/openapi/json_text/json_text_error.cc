// Messages and positions of JSON-text errors.
#include "openapi/json_text/json_text_error.h"

#include <algorithm>
#include <array>

namespace tolvane::openapi::json_text {

namespace {

// The code's numeric value is the index, so the messages must stand in the order of the JsonSyntax
// enumerators. A surplus message fails to compile, but a missing one would only leave an empty
// message at the end.
constexpr std::array<std::string_view, kJsonSyntaxCount> kSyntaxMessages = {
    "EOF while parsing a list",
    "EOF while parsing an object",
    "EOF while parsing a string",
    "EOF while parsing a value",
    "expected `:`",
    "expected `,` or `]`",
    "expected `,` or `}`",
    "expected ident",
    "expected value",
    "invalid escape",
    "invalid number",
    "number out of range",
    "control character (\\u0000-\\u001F) found while parsing a string",
    "key must be a string",
    "lone leading surrogate in hex escape",
    "unexpected end of hex escape",
    "trailing comma",
    "trailing characters",
    "recursion limit exceeded",
};

}  // namespace

std::string_view syntax_message(JsonSyntax code) {
  auto i = static_cast<std::size_t>(code);
  TOLVANE_INVARIANT(i < kSyntaxMessages.size(), "JSON syntax code out of range");
  return kSyntaxMessages[i];
}

TextPosition position_of_offset(std::string_view text, std::size_t i) {
  // An offset past the end is read as the end of the text, which keeps the iterator arithmetic
  // below in range.
  i = std::min(i, text.size());
  // A line feed at i itself is left out, so it still belongs to the line that it ends.
  std::string_view before = text.substr(0, i);
  std::size_t last_lf = before.rfind('\n');
  std::size_t line_start = last_lf == std::string_view::npos ? 0 : last_lf + 1;
  auto line_feeds = static_cast<std::uint64_t>(std::count(before.begin(), before.begin() + line_start, '\n'));
  return TextPosition{1 + line_feeds, static_cast<std::uint64_t>(i - line_start)};
}

std::optional<JsonSyntax> JsonTextError::syntax_code() const {
  if (const auto* code = std::get_if<JsonSyntax>(&what_)) return *code;
  return std::nullopt;
}

// The view points either at a constant message or into this error's own string, so it must not
// outlive or survive a change of the error.
std::string_view JsonTextError::message() const {
  if (const auto* code = std::get_if<JsonSyntax>(&what_)) return syntax_message(*code);
  // The variant has two alternatives, so what is not a syntax code is a string.
  return std::get<std::string>(what_);
}

std::string JsonTextError::text() const {
  std::string out(message());
  if (has_position()) {
    out += " at line ";
    out += std::to_string(position_.line);
    out += " column ";
    out += std::to_string(position_.column);
  }
  return out;
}

// With "integer `5`" as the unexpected part the message begins "invalid type: integer `5`,
// expected ". The caller adds the position through locate().
JsonTextError invalid_type_error(std::string_view unexpected, std::string_view expecting) {
  std::string text = "invalid type: ";
  text += unexpected;
  text += ", expected ";
  text += expecting;
  return JsonTextError::message(std::move(text));
}

// Meant for input of a fitting type whose value is refused, as when read_u64 meets a negative
// integer.
JsonTextError invalid_value_error(std::string_view unexpected, std::string_view expecting) {
  std::string text = "invalid value: ";
  text += unexpected;
  text += ", expected ";
  text += expecting;
  return JsonTextError::message(std::move(text));
}

JsonTextError invalid_length_error(std::size_t length, std::string_view expecting) {
  std::string text = "invalid length ";
  text += std::to_string(length);
  text += ", expected ";
  text += expecting;
  return JsonTextError::message(std::move(text));
}

JsonTextError missing_field_error(std::string_view key) {
  std::string text = "missing field `";
  text += key;
  text += '`';
  return JsonTextError::message(std::move(text));
}

JsonTextError duplicate_field_error(std::string_view key) {
  std::string text = "duplicate field `";
  text += key;
  text += '`';
  return JsonTextError::message(std::move(text));
}

JsonTextError untagged_mismatch_error(std::string_view type_name) {
  std::string text = "data did not match any variant of untagged enum ";
  text += type_name;
  return JsonTextError::message(std::move(text));
}

JsonTextError unknown_variant_error(std::string_view name, std::span<const std::string_view> expected) {
  TOLVANE_INVARIANT(!expected.empty(), "a named choice offers at least one name");
  std::string text = "unknown variant `";
  text += name;
  text += "`, expected ";
  // Exactly two names are joined by "or"; the loop in the other branch serves both a single name
  // and lists of three or more.
  if (expected.size() == 2) {
    text += '`';
    text += expected[0];
    text += "` or `";
    text += expected[1];
    text += '`';
  } else {
    // A single name gets no introduction, so the text then ends in "expected `a`".
    if (expected.size() > 2) text += "one of ";
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (i > 0) text += ", ";
      text += '`';
      text += expected[i];
      text += '`';
    }
  }
  return JsonTextError::message(std::move(text));
}

}  // namespace tolvane::openapi::json_text
