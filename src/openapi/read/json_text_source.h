// The JSON-text source: reads records, lists, maps and scalars straight from the text, in one forward pass
// of the JSON-text cursor (a map read apart has its entries' values read on cursors of their own). A null where a record, list or map stands is a type error unless the field takes
// null as absent; a record may be written as an array of its fields; a field given twice fails when its key
// is met again; every error carries the line and column of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/json_text/json_text_error.h"
#include "openapi/json_text/json_text_reader.h"
#include "openapi/read/buffered_node.h"
#include "openapi/read/buffered_source.h"
#include "openapi/read/entries_read_apart.h"
#include "openapi/read/read_error.h"
#include "openapi/read/record_reader.h"
#include "openapi/read/scalar_rules.h"
#include "platform/invariant.h"

namespace tolvane::openapi {

// A value is the one at the cursor: every read consumes it. The handle only tells values apart, so that an
// error raised about a value after it was read is placed where that value ended.
//
// Positions: the cursor's own errors carry theirs. An error raised by a record rule or a kind takes the
// position where the value it is about was left: just after a scalar, a record's closing bracket (so
// "missing field" and "invalid length" stand on it) or the name of a word. A failure about captured content
// (an untagged form) has none of its own: it takes the position where the enclosing record, list or map
// stands after trying to close, so a closing bracket right after the value is consumed first, as for every
// error that leaves such a container without a position.
class JsonTextSource {
 public:
  struct Value {
    std::uint64_t serial = 0;
  };
  struct Key {
    std::string_view text;  // decoded; valid until the entry's value is read
  };

  static constexpr bool kNullRecordIsEmpty = false;
  static constexpr bool kNullCollectionIsEmpty = false;
  static constexpr bool kPositionalRecords = true;

  explicit JsonTextSource(std::string_view text) : reader_(text) {}
  // A source whose root is the value at `start` of the text, with `depth` levels left: it reads that value as
  // the source that met it there would.
  JsonTextSource(std::string_view text, std::size_t start, std::uint8_t depth) : reader_(text, start, depth) {}
  JsonTextSource(const JsonTextSource&) = delete;
  JsonTextSource& operator=(const JsonTextSource&) = delete;

  // The value that the text holds.
  Value root() { return next_value(); }
  // After the root value: only whitespace may follow ("trailing characters").
  ReadStatus finish();
  // A failed read's error as the JSON-text error it is: a syntax condition keeps its code; an error still
  // without a position takes the read position.
  json_text::JsonTextError text_error(const ReadError& error) const;

  json_text::JsonTextReader& cursor() { return reader_; }

  bool is_null(Value, NullRole) {
    settle_colon();
    return !colon_error_ && reader_.peek() == 'n';
  }
  Shape shape(Value value);
  ReadStatus skip(Value value);
  ReadStatus skip_sequence(Value value);

  ReadStatus read_text(Value value, std::string& out);
  ReadStatus read_bool(Value value, bool& out);
  ReadStatus read_u64(Value value, std::uint64_t& out);
  ReadStatus read_raw(Value value, json::Value& out);
  ReadStatus capture(Value value, Captured& out);
  ReadStatus capture_text(Value value, std::optional<std::string>& out);
  // A scalar as it is: null, boolean, number (classified), string. Another byte fails as the cursor's type
  // error does ("expected value", or the syntax error of a broken literal or number).
  ReadStatus read_any_scalar(Value value, std::string_view expecting, TypedScalar& out);
  // A named choice: a string holding the word, or an object whose one member is the word with the value null.
  ReadStatus read_choice_word(Value value, std::string& word);

  template <class F>
  ReadStatus read_entries(Value value, F&& on_entry);
  template <class F>
  ReadStatus read_elements(Value value, std::string_view expecting, F&& on_element);
  template <class F>
  ReadStatus read_map(Value value, std::string_view expecting, F&& on_entry);
  template <class F>
  ReadStatus read_positional(Value value, std::size_t fields, F&& on_field, std::size_t& count);

  // Lets a map whose kind asks for it have its entries read beside each other (read_map_apart).
  void allow_reading_apart() { apart_allowed_ = true; }
  bool reading_apart_allowed() const { return apart_allowed_; }
  // Whether a map was read apart. A read that then fails may give another error than the one a read in one
  // pass gives first, so the text is read again in one pass for it.
  bool read_apart() const { return read_apart_; }

  // A text-keyed map read as read_map reads it, except that each entry's value is read on a cursor of its own,
  // many at once: the entries are found first with their values passed unchecked, then read_item(source, value, item)
  // reads each. A repeated key keeps its first place and takes the later value. Any failure is only said to
  // be one: see read_apart.
  template <class Item, class ReadItem>
  ReadStatus read_map_apart(Value value, std::string_view expecting, bool skip_extension_keys,
                            json::OrderedMap<std::string, Item>& out, const ReadItem& read_item);

  ReadStatus record_key(Key& key, std::size_t (*find)(std::string_view), std::size_t, std::size_t& index) const {
    index = find(key.text);
    return {};
  }

  ReadError fail(Value value, std::string message);
  // Raised before the entry's ':' is read; the record places it when it leaves (on the key's closing quote).
  ReadError fail_key(Key&, std::string message) { return ReadError{std::move(message)}; }
  ReadError type_error(Value value, std::string_view expecting);
  ReadError record_shape_error(Value value, std::string_view record_name);

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // What is known about the value read last: where errors about it belong (kNone: to the enclosing
  // container) and, for a scalar, where it began.
  struct Consumed {
    std::uint64_t serial = 0;
    std::size_t anchor = kNone;
    std::size_t scalar_start = kNone;
    Shape shape = Shape::Scalar;
  };

  Value next_value() { return Value{++serial_}; }
  void consumed(Value value, std::size_t anchor, Shape shape, std::size_t scalar_start = kNone) {
    last_ = Consumed{value.serial, anchor, scalar_start, shape};
  }

  // A record entry's ':' is read only when its value is first looked at, so that a repeated field fails
  // before it. A missing ':' is kept and returned by the next read.
  void settle_colon();
  ReadStatus take_colon_error();

  ReadError from_text(json_text::JsonTextError error);
  void locate_at(ReadError& error, std::size_t offset) const;
  // Closes the container that a body read, placing a body error that has no position after the attempt.
  ReadStatus end_container(ReadStatus body, Value value, bool object);

  json_text::JsonTextReader reader_;
  std::uint64_t serial_ = 0;
  Consumed last_;
  bool colon_pending_ = false;
  std::optional<ReadError> colon_error_;
  // The last syntax error met, to give it back with its code.
  std::optional<json_text::JsonTextError> last_syntax_;
  bool apart_allowed_ = false;
  bool read_apart_ = false;
};

template <class F>
ReadStatus JsonTextSource::read_entries(Value value, F&& on_entry) {
  TOLVANE_READ_TRY(take_colon_error());
  if (json_text::JsonTextStatus begun = reader_.begin_object(); !begun) return from_text(std::move(begun).error());
  json_text::ContainerProgress progress;
  ReadStatus body;
  for (;;) {
    auto key = reader_.next_key(progress);
    if (!key) {
      body = from_text(std::move(key).error());
      break;
    }
    if (!key->has_value()) break;
    Key k{**key};
    colon_pending_ = true;
    body = on_entry(k, next_value());
    if (body.failed()) break;
    TOLVANE_INVARIANT(!colon_pending_, "a record entry was left unread");
  }
  return end_container(std::move(body), value, true);
}

template <class F>
ReadStatus JsonTextSource::read_elements(Value value, std::string_view expecting, F&& on_element) {
  TOLVANE_READ_TRY(take_colon_error());
  if (reader_.peek() != '[') return type_error(value, expecting);
  if (json_text::JsonTextStatus begun = reader_.begin_array(); !begun) return from_text(std::move(begun).error());
  json_text::ContainerProgress progress;
  ReadStatus body;
  for (;;) {
    auto more = reader_.has_next_element(progress);
    if (!more) {
      body = from_text(std::move(more).error());
      break;
    }
    if (!*more) break;
    body = on_element(next_value());
    if (body.failed()) break;
  }
  return end_container(std::move(body), value, false);
}

template <class F>
ReadStatus JsonTextSource::read_map(Value value, std::string_view expecting, F&& on_entry) {
  TOLVANE_READ_TRY(take_colon_error());
  if (reader_.peek() != '{') return type_error(value, expecting);
  if (json_text::JsonTextStatus begun = reader_.begin_object(); !begun) return from_text(std::move(begun).error());
  json_text::ContainerProgress progress;
  ReadStatus body;
  for (;;) {
    auto key = reader_.next_key(progress);
    if (!key) {
      body = from_text(std::move(key).error());
      break;
    }
    if (!key->has_value()) break;
    std::string text(**key);
    if (json_text::JsonTextStatus colon = reader_.expect_colon(); !colon) {
      body = from_text(std::move(colon).error());
      break;
    }
    body = on_entry(std::move(text), next_value());
    if (body.failed()) break;
  }
  return end_container(std::move(body), value, true);
}

// The fields in order, one element each; an array that ends early leaves the rest absent, and an element
// more than the record has fails when the array is closed ("trailing characters").
template <class F>
ReadStatus JsonTextSource::read_positional(Value value, std::size_t fields, F&& on_field, std::size_t& count) {
  count = 0;
  TOLVANE_READ_TRY(take_colon_error());
  if (json_text::JsonTextStatus begun = reader_.begin_array(); !begun) return from_text(std::move(begun).error());
  json_text::ContainerProgress progress;
  ReadStatus body;
  for (std::size_t i = 0; i < fields; ++i) {
    auto more = reader_.has_next_element(progress);
    if (!more) {
      body = from_text(std::move(more).error());
      break;
    }
    if (!*more) break;
    body = on_field(i, next_value());
    if (body.failed()) break;
    ++count;
  }
  return end_container(std::move(body), value, false);
}

template <class Item, class ReadItem>
ReadStatus JsonTextSource::read_map_apart(Value value, std::string_view expecting, bool skip_extension_keys,
                                          json::OrderedMap<std::string, Item>& out, const ReadItem& read_item) {
  struct Entry {
    std::string key;
    std::size_t start = 0;
    std::size_t end = 0;
    std::uint8_t depth = 0;
  };
  read_apart_ = true;
  std::vector<Entry> entries;
  TOLVANE_READ_TRY(read_map(value, expecting, [&](std::string key, Value entry) -> ReadStatus {
    if (skip_extension_keys && key.size() >= 2 && key[0] == 'x' && key[1] == '-') return skip(entry);
    const std::size_t start = reader_.position();
    const std::uint8_t depth = reader_.remaining_depth();
    reader_.pass_value();
    consumed(entry, reader_.position(), Shape::Scalar);
    entries.push_back(Entry{std::move(key), start, reader_.position(), depth});
    return {};
  }));
  // Each value must read, and end where it was passed to: the keys and separators between them, read here, then
  // make the map's whole text well formed.
  return entries_read_apart(
      entries.size(),
      [&](std::size_t i, Item& item) {
        JsonTextSource apart(reader_.text(), entries[i].start, entries[i].depth);
        return !read_item(apart, apart.root(), item).failed() && apart.cursor().position() == entries[i].end;
      },
      [&](std::size_t i) { return std::move(entries[i].key); }, out);
}

// Reads a whole text as one record: the record, then only whitespace. `out` must hold the record's absent
// values. The error, when there is one, is the JSON-text error with its position. With `apart`, the maps whose
// kind asks for it are read apart (read_map_apart); a failed read is then read again in one pass for its error.
template <Record R>
json_text::JsonTextStatus read_record_from_text(std::string_view text, R& out, bool apart = false) {
  JsonTextSource source(text);
  if (apart) source.allow_reading_apart();
  ReadStatus status = read_record(source, source.root(), out);
  if (!status.failed()) status = source.finish();
  if (status.failed() && source.read_apart()) {
    out = R{};
    return read_record_from_text(text, out);
  }
  if (status.failed()) return source.text_error(status.error());
  TOLVANE_INVARIANT(source.cursor().remaining_depth() == json_text::JsonTextReader::kInitialDepth,
                    "every container read was closed");
  return {};
}

}  // namespace tolvane::openapi
