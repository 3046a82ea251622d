// The JSON-text source: scalars, whole values, words, and where its errors are placed.
#include "openapi/read/json_text_source.h"

#include <limits>

#include "openapi/json_text/buffered_value.h"
#include "openapi/json_text/raw_value.h"

namespace tolvane::openapi {

using json_text::JsonTextError;
using json_text::JsonTextKind;
using json_text::JsonTextStatus;

namespace {

// Reads values straight from JSON text through one reader that moves forward, and gives failures a
// line and column. The colon after a key can be left pending: shape() and the value reads settle
// it first, and a failed colon is held until a call can report it. A successful read notes through
// consumed() which value was read and where, so that a later complaint about that value can still
// be worded and placed.
std::uint32_t clamp32(std::uint64_t n) {
  return n > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                        : static_cast<std::uint32_t>(n);
}

}  // namespace

// --- Errors and positions ----------------------------------------------------------------------------------

ReadError JsonTextSource::from_text(JsonTextError error) {
  ReadError out{std::string(error.message()), clamp32(error.line()), clamp32(error.column())};
  // ReadError carries only message, line and column, so an error with a syntax code is also kept
  // whole for text_error. The move comes last because the lines above still read from `error`.
  if (error.syntax_code()) last_syntax_ = std::move(error);
  return out;
}

void JsonTextSource::locate_at(ReadError& error, std::size_t offset) const {
  // A place already set stays, so an error located deep inside is not moved by the containers
  // around it.
  if (error.has_position()) return;
  json_text::TextPosition at = json_text::position_of_offset(reader_.text(), offset);
  error.line = clamp32(at.line);
  error.column = clamp32(at.column);
}

JsonTextError JsonTextSource::text_error(const ReadError& error) const {
  // All three parts must match, because the kept syntax error may come from an earlier failure
  // than the one being converted.
  if (last_syntax_ && last_syntax_->message() == error.message && last_syntax_->line() == error.line &&
      last_syntax_->column() == error.column) {
    return *last_syntax_;
  }
  ReadError located = error;
  locate_at(located, reader_.position());
  JsonTextError out = JsonTextError::message(located.message);
  out.locate(json_text::TextPosition{located.line, located.column});
  return out;
}

ReadStatus JsonTextSource::end_container(ReadStatus body, Value value, bool object) {
  // The container is closed even when its body failed, but the body's error wins over one from
  // closing. A body error without a place gets the reader's position after this closing attempt.
  JsonTextStatus close = object ? reader_.end_object(JsonTextStatus()) : reader_.end_array(JsonTextStatus());
  if (body.failed()) {
    // The entry that owned this colon is given up. Left pending, the colon would be demanded
    // before some later value.
    colon_pending_ = false;
    colon_error_.reset();
    locate_at(body.error(), reader_.position());
    return body;
  }
  if (!close) return from_text(std::move(close).error());
  consumed(value, reader_.position(), object ? Shape::Mapping : Shape::Sequence);
  return {};
}

void JsonTextSource::settle_colon() {
  if (!colon_pending_) return;
  // Cleared before the colon is read, so it is taken from the text just once even when shape() and
  // then a read both settle it.
  colon_pending_ = false;
  if (JsonTextStatus colon = reader_.expect_colon(); !colon) colon_error_ = from_text(std::move(colon).error());
}

ReadStatus JsonTextSource::take_colon_error() {
  settle_colon();
  if (!colon_error_) return {};
  ReadError error = std::move(*colon_error_);
  // Moving out of an optional leaves it engaged, so without the reset the same error would be
  // reported again.
  colon_error_.reset();
  return error;
}

ReadStatus JsonTextSource::finish() {
  if (JsonTextStatus end = reader_.finish(); !end) return from_text(std::move(end).error());
  return {};
}

ReadError JsonTextSource::fail(Value value, std::string message) {
  // A bad colon stands before the value in the text, so it is reported in place of the complaint
  // about the value.
  if (colon_error_) return take_colon_error().take_error();
  ReadError error{std::move(message)};
  // Only the value read last has a known place. Any other error leaves here without one, for
  // end_container or text_error to fill in.
  if (value.serial == last_.serial && last_.anchor != kNone) locate_at(error, last_.anchor);
  return error;
}

ReadError JsonTextSource::type_error(Value value, std::string_view expecting) {
  if (colon_error_) return take_colon_error().take_error();
  // The reader is already past this value, so asking it for a type error now would describe
  // whatever comes next.
  if (value.serial == last_.serial) {
    // The value has been read already: word it from its text, or by its shape.
    ReadError error;
    if (last_.scalar_start != kNone) {
      // A second reader starts at the scalar itself: in `{"a": 5}` the 5 is at offset 6, so the
      // probe sees `5}`. Only its message is used, as its line and column would count from the
      // cut.
      json_text::JsonTextReader probe(reader_.text().substr(last_.scalar_start));
      error.message = std::string(probe.type_error(expecting).message());
    } else {
      error.message = messages::invalid_type(last_.shape == Shape::Mapping ? "map" : "sequence", expecting);
    }
    locate_at(error, last_.anchor != kNone ? last_.anchor : reader_.position());
    return error;
  }
  return from_text(reader_.type_error(expecting));
}

ReadError JsonTextSource::record_shape_error(Value value, std::string_view record_name) {
  std::string expected = "struct ";
  expected.append(record_name);
  return type_error(value, expected);
}

// --- Values -------------------------------------------------------------------------------------------------

Shape JsonTextSource::shape(Value) {
  settle_colon();
  if (colon_error_) return Shape::Scalar;  // the next read reports it
  // One character decides and nothing is consumed, so a word that merely starts with n counts as
  // Null at this point.
  switch (reader_.peek()) {
    case '{':
      return Shape::Mapping;
    case '[':
      return Shape::Sequence;
    case 'n':
      return Shape::Null;
    default:
      return Shape::Scalar;
  }
}

ReadStatus JsonTextSource::skip(Value value) {
  TOLVANE_READ_TRY(take_colon_error());
  if (JsonTextStatus skipped = reader_.skip_value(); !skipped) return from_text(std::move(skipped).error());
  consumed(value, reader_.position(), Shape::Scalar);
  return {};
}

ReadStatus JsonTextSource::skip_sequence(Value value) {
  TOLVANE_READ_TRY(take_colon_error());
  // Anything but an array takes the plain skip. The colon is settled by now, so the check inside
  // skip() finds nothing left to do.
  if (reader_.peek() != '[') return skip(value);
  JsonTextStatus skipped = reader_.read_array([&](json_text::ContainerProgress& progress) -> JsonTextStatus {
    for (;;) {
      auto more = reader_.has_next_element(progress);
      if (!more) return std::move(more).error();
      if (!*more) return {};
      if (JsonTextStatus element = reader_.skip_value(); !element) return element;
    }
  });
  if (!skipped) return from_text(std::move(skipped).error());
  // Recorded as a sequence, where skip() would record a scalar, so that a later type_error can
  // still name the value "sequence".
  consumed(value, reader_.position(), Shape::Sequence);
  return {};
}

ReadStatus JsonTextSource::read_text(Value value, std::string& out) {
  TOLVANE_READ_TRY(take_colon_error());
  auto text = reader_.read_string_view();
  if (!text) return from_text(std::move(text).error());
  // The view does not own its characters, so they are copied before the reader goes on.
  out.assign(*text);
  consumed(value, reader_.position(), Shape::Scalar);
  return {};
}

ReadStatus JsonTextSource::read_bool(Value value, bool& out) {
  TOLVANE_READ_TRY(take_colon_error());
  auto flag = reader_.read_bool();
  if (!flag) return from_text(std::move(flag).error());
  out = *flag;
  consumed(value, reader_.position(), Shape::Scalar);
  return {};
}

ReadStatus JsonTextSource::read_u64(Value value, std::uint64_t& out) {
  TOLVANE_READ_TRY(take_colon_error());
  auto n = reader_.read_u64();
  if (!n) return from_text(std::move(n).error());
  out = *n;
  consumed(value, reader_.position(), Shape::Scalar);
  return {};
}

ReadStatus JsonTextSource::read_raw(Value value, json::Value& out) {
  TOLVANE_READ_TRY(take_colon_error());
  auto raw = json_text::read_raw_value(reader_);
  if (!raw) return from_text(std::move(raw).error());
  out = std::move(*raw);
  consumed(value, reader_.position(), Shape::Scalar);
  return {};
}

ReadStatus JsonTextSource::capture(Value value, Captured& out) {
  TOLVANE_READ_TRY(take_colon_error());
  auto node = json_text::read_buffered_value(reader_);
  if (!node) return from_text(std::move(node).error());
  out.owned = std::move(*node);
  // The pointer leads into `out` itself. A copied or moved Captured would still point at the old
  // object's `owned`, so it has to be used where it was filled or have `node` set again.
  out.node = &out.owned;
  // No anchor is recorded, so a later fail() about this value leaves its error without a place and
  // the code around it chooses one.
  consumed(value, kNone, Shape::Scalar);
  return {};
}

ReadStatus JsonTextSource::capture_text(Value value, std::optional<std::string>& out) {
  out.reset();
  TOLVANE_READ_TRY(take_colon_error());
  // A value that is no string is a success with `out` empty. It is not consumed, so the caller can
  // still read it another way.
  if (reader_.peek() != '"') return {};
  auto text = reader_.read_string_view();
  if (!text) return from_text(std::move(text).error());
  out.emplace(*text);
  consumed(value, kNone, Shape::Scalar);
  return {};
}

ReadStatus JsonTextSource::read_any_scalar(Value value, std::string_view expecting, TypedScalar& out) {
  TOLVANE_READ_TRY(take_colon_error());
  out = TypedScalar{};
  JsonTextKind kind = reader_.peek_kind();
  // Noted before the value is read, so that type_error can later go back to the scalar's text and
  // word it from there.
  std::size_t start = reader_.position();
  switch (kind) {
    case JsonTextKind::kNull: {
      auto null = reader_.read_null();
      if (!null) return from_text(std::move(null).error());
      out.kind = TypedScalar::Kind::Null;
      break;
    }
    case JsonTextKind::kBoolean: {
      auto flag = reader_.read_bool();
      if (!flag) return from_text(std::move(flag).error());
      out.kind = TypedScalar::Kind::Bool;
      out.boolean = *flag;
      break;
    }
    case JsonTextKind::kString: {
      auto text = reader_.read_string();
      if (!text) return from_text(std::move(text).error());
      out.kind = TypedScalar::Kind::Text;
      out.text = std::move(*text);
      break;
    }
    case JsonTextKind::kNumber: {
      auto number = reader_.read_number();
      if (!number) return from_text(std::move(number).error());
      switch (number->kind()) {
        case json_text::JsonNumber::Kind::kUnsigned:
          out.kind = TypedScalar::Kind::Unsigned;
          out.unsigned_value = number->as_unsigned();
          break;
        case json_text::JsonNumber::Kind::kSigned:
          out.kind = TypedScalar::Kind::Signed;
          out.signed_value = number->as_signed();
          break;
        case json_text::JsonNumber::Kind::kFloat:
          out.kind = TypedScalar::Kind::Float;
          out.float_value = number->as_float();
          break;
      }
      break;
    }
    default:
      // Kinds not listed above, such as arrays and objects, are refused before anything is
      // recorded as consumed.
      return from_text(reader_.type_error(expecting));
  }
  consumed(value, reader_.position(), Shape::Scalar, start);
  return {};
}

ReadStatus JsonTextSource::read_choice_word(Value value, std::string& word) {
  TOLVANE_READ_TRY(take_colon_error());
  std::size_t name_end = kNone;
  auto name = reader_.read_choice_name(&name_end);
  if (!name) return from_text(std::move(name).error());
  word = std::move(*name);
  // The anchor is the end of the name as the reader reports it, not where the reader stands now,
  // so a complaint about the word points at the word.
  consumed(value, name_end, Shape::Scalar);
  return {};
}

}  // namespace tolvane::openapi
