// The cursor of one JSON-text read: typed readers take their tokens from it in one forward pass over the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "openapi/json_text/json_number.h"
#include "openapi/json_text/json_text_error.h"
#include "openapi/json_text/json_value_sink.h"

namespace tolvane::openapi::json_text {

// Expecting texts of the primitive readers.
inline constexpr std::string_view kExpectString = "a string";
inline constexpr std::string_view kExpectBoolean = "a boolean";
inline constexpr std::string_view kExpectU64 = "u64";
inline constexpr std::string_view kExpectUnit = "unit";
inline constexpr std::string_view kExpectSequence = "a sequence";
inline constexpr std::string_view kExpectMap = "a map";

// What the next value is, judged by its first byte only (a broken literal or number still shows its kind).
enum class JsonTextKind : std::uint8_t { kEnd, kNull, kBoolean, kNumber, kString, kArray, kObject, kInvalid };

// Where a reader stands inside one object or array: before the first member or element, or after one.
struct ContainerProgress {
  bool first = true;
};

// Every operation first skips whitespace (space, tab, line feed, carriage return; nothing else).
//
// Positions: syntax errors are placed where they are found. Errors built by typed readers (type errors,
// duplicate and missing fields, untagged mismatches) start without a position and take the read position
// when they leave the first reader that gives positions: the scalar readers below do so at once, and
// end_object / end_array (or read_object / read_array) do so after trying to close their container, so a
// closing bracket right after a failing value is consumed first. An error keeps the first position it gets.
//
// Nesting: begin_object / begin_array and read_value take one level of the remaining depth (128 at the
// start; the level that would leave 0 fails with "recursion limit exceeded"); skip_value takes none.
class JsonTextReader {
 public:
  static constexpr int kEnd = -1;
  static constexpr std::uint8_t kInitialDepth = 128;

  explicit JsonTextReader(std::string_view text) : text_(text) {}
  // A cursor at `start` of the text with `depth` levels left, where another cursor met a value: it reads that
  // value as the other would, and places its errors in the whole text.
  JsonTextReader(std::string_view text, std::size_t start, std::uint8_t depth)
      : text_(text), pos_(start), depth_(depth) {}
  JsonTextReader(const JsonTextReader&) = delete;
  JsonTextReader& operator=(const JsonTextReader&) = delete;

  std::string_view text() const { return text_; }
  // Bytes consumed so far.
  std::size_t position() const { return pos_; }
  std::uint8_t remaining_depth() const { return depth_; }

  // --- Looking ahead ---------------------------------------------------------------------------------------
  // The next byte (0..255) after whitespace, or kEnd; consumes only the whitespace.
  int peek() {
    // Most looks ahead meet no whitespace at all (compact text, the byte after a key's quote or a value): every
    // byte above the space is no whitespace, so one comparison settles them without a call.
    if (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ') {
      return static_cast<unsigned char>(text_[pos_]);
    }
    return peek_past_whitespace();
  }
  JsonTextKind peek_kind();

  // --- Errors ----------------------------------------------------------------------------------------------
  // The error, given the current read position when it has none yet.
  JsonTextError locate(JsonTextError error) const;
  // The type error for the value at the cursor: "invalid type: {unexpected}, expected {expecting}", located.
  // A scalar is consumed to word it (a number is converted first, so "number out of range" wins); an array
  // or object is not consumed. A byte that starts no value gives "expected value", the end of the text
  // "EOF while parsing a value", a broken literal, string or number its own syntax error.
  JsonTextError type_error(std::string_view expecting);
  // After the document: only whitespace may follow ("trailing characters").
  JsonTextStatus finish();

  // --- Objects ---------------------------------------------------------------------------------------------
  // Precondition: peek() == '{'. Takes one nesting level and consumes the brace.
  JsonTextStatus begin_object();
  // The next key, or empty at the closing brace (which stays unread for end_object). The view is decoded
  // and valid until the next read from this cursor: copy it before reading the member's value when it
  // must outlive that. A duplicate-field check belongs here, before expect_colon.
  JsonTextResult<std::optional<std::string_view>> next_key(ContainerProgress& progress);
  // The ':' between a key and its value.
  JsonTextStatus expect_colon();
  // Gives the level back and closes the object: '}' must follow ("trailing comma" for ',', else "trailing
  // characters"). Pass what reading the members gave: its error wins over a failure to close, and is given
  // the read position after the closing attempt.
  JsonTextStatus end_object(JsonTextStatus members);

  // --- Arrays ----------------------------------------------------------------------------------------------
  // Precondition: peek() == '['. Takes one nesting level and consumes the bracket.
  JsonTextStatus begin_array();
  // Whether another element follows; consumes the ',' before it. False at ']', which stays unread. May be
  // asked again after it said false (a record's array form asks once per remaining field).
  JsonTextResult<bool> has_next_element(ContainerProgress& progress);
  // Gives the level back and closes the array: ']' must follow, so an element more than a record takes fails
  // with "trailing characters" (",]" with "trailing comma"). Errors combine as in end_object.
  JsonTextStatus end_array(JsonTextStatus elements);

  // An object whose '{' is next, whole: on_member(std::string_view key) -> JsonTextStatus is called for each
  // key and must read the ':' (expect_colon) and the member's value; then the object is closed.
  template <class OnMember>
  JsonTextStatus read_object(OnMember&& on_member);
  // An array whose '[' is next, whole: body(ContainerProgress&) -> JsonTextStatus asks has_next_element
  // itself and reads the elements it takes; then the array is closed.
  template <class Body>
  JsonTextStatus read_array(Body&& body);
  // An array whose '[' is next, whole: on_element() -> JsonTextStatus reads each element, to the end.
  template <class OnElement>
  JsonTextStatus read_each_element(OnElement&& on_element);

  // --- Scalars ---------------------------------------------------------------------------------------------
  // The literal null: true when it was there (and is consumed), false when another value follows (nothing
  // consumed). Used for optional values; a positionless error passes through it unlocated.
  JsonTextResult<bool> read_null();
  // A JSON string only, else the type error expecting "a string".
  JsonTextResult<std::string> read_string();
  // As read_string; the view is valid until the next read from this cursor.
  JsonTextResult<std::string_view> read_string_view();
  // true or false only, else the type error expecting "a boolean".
  JsonTextResult<bool> read_bool();
  // An unsigned 64-bit integer only: a negative integer fails with "invalid value: integer `-1`, expected u64",
  // a double (an integer above 2^64 - 1 included) with "invalid type: floating point `1.0`, expected u64",
  // other kinds with the type error expecting "u64".
  JsonTextResult<std::uint64_t> read_u64();
  // Precondition: peek_kind() == kNumber. The number, classified and converted.
  JsonTextResult<JsonNumber> read_number();
  // The literal null, else the type error expecting "unit".
  JsonTextStatus read_unit();

  // --- Whole values ----------------------------------------------------------------------------------------
  // Consumes one value of any shape, checking its syntax only: numbers are not converted (never out of range),
  // \u escapes are not paired, and nesting is tracked on a heap stack, neither counted nor limited.
  JsonTextStatus skip_value();
  // Moves past one value without checking it, for a value that a cursor of its own reads and checks later: where
  // the text is well formed, it stops where skip_value would; elsewhere somewhere after the value's first byte,
  // at the text's end at the latest.
  void pass_value();
  // Reads one value of any shape into the sink (raw values, buffered copies); numbers are converted and every
  // array and object takes a nesting level.
  JsonTextStatus read_value(JsonValueSink& sink);
  // A named choice: a string holding the name, or an object with one member whose key is the name and whose
  // value is null. Anything else fails with "expected value". When name_end is given, it receives the read
  // position just after the name's closing quote (where a failure to know the name belongs).
  JsonTextResult<std::string> read_choice_name(std::size_t* name_end = nullptr);

 private:
  struct NumberScan;

  // peek() where whitespace may come first.
  int peek_past_whitespace();

  // Errors at a byte offset i, which names the byte at i - 1 (or the text's end when i is its length).
  JsonTextError error_at(JsonSyntax code, std::size_t i) const;
  // At the byte at pos_ (the end of the text when none is left).
  JsonTextError error_at_cursor(JsonSyntax code) const;

  JsonTextStatus take_level();
  void give_level_back() { ++depth_; }
  JsonTextStatus close_object();
  JsonTextStatus close_array();
  JsonTextStatus combine_with_close(JsonTextStatus body, JsonTextStatus close);

  // The rest of a literal whose first byte has been consumed.
  JsonTextStatus parse_literal_rest(std::string_view rest);
  // After the opening quote: the decoded string (a view of the text or of the scratch buffer).
  JsonTextResult<std::string_view> parse_string_body();
  // After the opening quote: checks the string's syntax without decoding it.
  JsonTextStatus skip_string_body();
  JsonTextStatus parse_escape(bool decode);
  JsonTextResult<std::uint16_t> parse_hex4();
  // From the first byte of a number ('-' or a digit).
  JsonTextStatus scan_number(NumberScan& scan);
  JsonTextResult<JsonNumber> convert_number(const NumberScan& scan) const;
  // A key and its ':' inside a skipped object, from the opening quote.
  JsonTextStatus skip_key_and_colon();

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string scratch_;
  std::vector<char> skip_stack_;
  std::uint8_t depth_ = kInitialDepth;
};

template <class OnMember>
JsonTextStatus JsonTextReader::read_object(OnMember&& on_member) {
  if (JsonTextStatus begun = begin_object(); !begun) return begun;
  ContainerProgress progress;
  JsonTextStatus members;
  for (;;) {
    auto key = next_key(progress);
    if (!key) {
      members = std::move(key).error();
      break;
    }
    if (!key->has_value()) break;
    members = on_member(**key);
    if (!members) break;
  }
  return end_object(std::move(members));
}

template <class Body>
JsonTextStatus JsonTextReader::read_array(Body&& body) {
  if (JsonTextStatus begun = begin_array(); !begun) return begun;
  ContainerProgress progress;
  JsonTextStatus elements = body(progress);
  return end_array(std::move(elements));
}

template <class OnElement>
JsonTextStatus JsonTextReader::read_each_element(OnElement&& on_element) {
  return read_array([&](ContainerProgress& progress) -> JsonTextStatus {
    for (;;) {
      auto more = has_next_element(progress);
      if (!more) return std::move(more).error();
      if (!*more) return {};
      if (JsonTextStatus element = on_element(); !element) return element;
    }
  });
}

}  // namespace tolvane::openapi::json_text
