// The error of a JSON-text read: a syntax condition or a reader's message, with the line and column of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/invariant.h"

namespace tolvane::openapi::json_text {

// The syntax conditions, each with one fixed message (syntax_message).
enum class JsonSyntax : std::uint8_t {
  kEofWhileParsingList,
  kEofWhileParsingObject,
  kEofWhileParsingString,
  kEofWhileParsingValue,
  kExpectedColon,
  kExpectedListCommaOrEnd,
  kExpectedObjectCommaOrEnd,
  kExpectedSomeIdent,
  kExpectedSomeValue,
  kInvalidEscape,
  kInvalidNumber,
  kNumberOutOfRange,
  kControlCharacterWhileParsingString,
  kKeyMustBeAString,
  kLoneLeadingSurrogateInHexEscape,
  kUnexpectedEndOfHexEscape,
  kTrailingComma,
  kTrailingCharacters,
  kRecursionLimitExceeded,
};
inline constexpr std::size_t kJsonSyntaxCount = 19;

std::string_view syntax_message(JsonSyntax code);

// Line and column of a byte offset i: lines end at line feed only; the column counts bytes from the last line
// feed before i, so i = offset + 1 names the byte at offset, and i at a line start gives column 0.
struct TextPosition {
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};
TextPosition position_of_offset(std::string_view text, std::size_t i);

class JsonTextError {
 public:
  static JsonTextError syntax(JsonSyntax code, TextPosition at) { return JsonTextError(code, at); }
  // A reader's message; it has no position until located (JsonTextReader::locate).
  static JsonTextError message(std::string text) { return JsonTextError(std::move(text)); }

  std::optional<JsonSyntax> syntax_code() const;
  // The message without the position.
  std::string_view message() const;
  std::uint64_t line() const { return position_.line; }
  std::uint64_t column() const { return position_.column; }
  bool has_position() const { return position_.line != 0; }
  // Keeps the first position given.
  void locate(TextPosition at) {
    if (!has_position()) position_ = at;
  }

  // The message, followed by " at line {} column {}" once the error has a position.
  std::string text() const;

  friend bool operator==(const JsonTextError&, const JsonTextError&) = default;

 private:
  JsonTextError(JsonSyntax code, TextPosition at) : what_(code), position_(at) {}
  explicit JsonTextError(std::string text) : what_(std::move(text)) {}

  std::variant<JsonSyntax, std::string> what_;
  TextPosition position_;
};

// The messages of the typed readers, built without a position.
JsonTextError invalid_type_error(std::string_view unexpected, std::string_view expecting);
JsonTextError invalid_value_error(std::string_view unexpected, std::string_view expecting);
JsonTextError invalid_length_error(std::size_t length, std::string_view expecting);
JsonTextError missing_field_error(std::string_view key);
JsonTextError duplicate_field_error(std::string_view key);
JsonTextError untagged_mismatch_error(std::string_view type_name);
// "unknown variant `{}`, expected {}": one name as `a`, two as `a` or `b`, more as one of `a`, `b`, `c`.
JsonTextError unknown_variant_error(std::string_view name, std::span<const std::string_view> expected);

// The value of a successful read step, or its error.
template <class T>
class [[nodiscard]] JsonTextResult {
 public:
  JsonTextResult(T value) : storage_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  JsonTextResult(JsonTextError error) : storage_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return storage_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    TOLVANE_INVARIANT(ok(), "value of a failed JSON-text read");
    return std::get<0>(storage_);
  }
  const T& value() const& {
    TOLVANE_INVARIANT(ok(), "value of a failed JSON-text read");
    return std::get<0>(storage_);
  }
  T&& value() && {
    TOLVANE_INVARIANT(ok(), "value of a failed JSON-text read");
    return std::get<0>(std::move(storage_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const JsonTextError& error() const& {
    TOLVANE_INVARIANT(!ok(), "error of a successful JSON-text read");
    return std::get<1>(storage_);
  }
  JsonTextError&& error() && {
    TOLVANE_INVARIANT(!ok(), "error of a successful JSON-text read");
    return std::get<1>(std::move(storage_));
  }

 private:
  std::variant<T, JsonTextError> storage_;
};

// Success or the error of a read step that yields nothing.
class [[nodiscard]] JsonTextStatus {
 public:
  JsonTextStatus() = default;
  JsonTextStatus(JsonTextError error) : error_(std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }

  const JsonTextError& error() const& {
    TOLVANE_INVARIANT(!ok(), "error of a successful JSON-text read");
    return *error_;
  }
  JsonTextError&& error() && {
    TOLVANE_INVARIANT(!ok(), "error of a successful JSON-text read");
    return std::move(*error_);
  }

 private:
  std::optional<JsonTextError> error_;
};

}  // namespace tolvane::openapi::json_text
