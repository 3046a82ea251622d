// The value-tree source: reads records, lists, maps and scalars from an already parsed JSON value. Its
// messages carry no position; a null where a record, list or map stands is a type error unless the field
// takes null as absent; a record may be written as an array of its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/value.h"
#include "openapi/model/operation.h"
#include "openapi/model/parameter.h"
#include "openapi/model/path_item.h"
#include "openapi/model/schema.h"
#include "openapi/model/security_scheme.h"
#include "openapi/read/buffered_node.h"
#include "openapi/read/buffered_source.h"
#include "openapi/read/read_error.h"
#include "openapi/read/record_reader.h"
#include "openapi/read/scalar_rules.h"
#include "openapi/read/word_enum.h"

namespace tolvane::openapi {

// How a JSON value is shown in a message: "null", "boolean `true`", "integer `5`", "floating point `1.5`",
// "string \"x\"", "sequence", "map".
std::string describe(const json::Value& value);

class JsonValueSource {
 public:
  using Value = const json::Value*;
  using Key = const std::string*;

  static constexpr bool kNullRecordIsEmpty = false;
  static constexpr bool kNullCollectionIsEmpty = false;
  static constexpr bool kPositionalRecords = true;

  bool is_null(Value value, NullRole) const { return value->is_null(); }
  Shape shape(Value value) const {
    if (value->is_object()) return Shape::Mapping;
    if (value->is_array()) return Shape::Sequence;
    return value->is_null() ? Shape::Null : Shape::Scalar;
  }
  std::size_t size_hint(Value value) const {
    if (value->is_array()) return value->as_array().size();
    return value->is_object() ? value->as_object().size() : 0;
  }
  ReadStatus skip(Value) const { return {}; }

  ReadStatus read_text(Value value, std::string& out) const;
  ReadStatus read_bool(Value value, bool& out) const;
  ReadStatus read_u64(Value value, std::uint64_t& out) const;
  ReadStatus read_raw(Value value, json::Value& out) const {
    out = *value;
    return {};
  }
  ReadStatus capture(Value value, Captured& out) const {
    out.owned = capture_json_value(*value);
    out.node = &out.owned;
    return {};
  }
  ReadStatus read_any_scalar(Value value, std::string_view expecting, TypedScalar& out) const;

  template <class F>
  ReadStatus read_entries(Value value, F&& on_entry) const {
    for (const auto& [key, member] : value->as_object()) {
      Key k = &key;
      TOLVANE_READ_TRY(on_entry(k, &member));
    }
    return {};
  }

  template <class F>
  ReadStatus read_elements(Value value, std::string_view expecting, F&& on_element) const {
    if (!value->is_array()) return type_error(value, expecting);
    for (const json::Value& item : value->as_array()) TOLVANE_READ_TRY(on_element(&item));
    return {};
  }

  template <class F>
  ReadStatus read_map(Value value, std::string_view expecting, F&& on_entry) const {
    if (!value->is_object()) return type_error(value, expecting);
    for (const auto& [key, member] : value->as_object()) TOLVANE_READ_TRY(on_entry(key, &member));
    return {};
  }

  // Extra elements are judged only after every field was read, by the array's whole length.
  template <class F>
  ReadStatus read_positional(Value value, std::size_t fields, F&& on_field, std::size_t& count) const {
    const json::Array& items = value->as_array();
    count = items.size() < fields ? items.size() : fields;
    for (std::size_t i = 0; i < count; ++i) TOLVANE_READ_TRY(on_field(i, &items[i]));
    if (items.size() > fields) return fail(value, messages::invalid_length(items.size(), "fewer elements in array"));
    return {};
  }

  // A named choice: a string is the word; an object of exactly one entry gives its key as the word, and the
  // entry's value must be null. Null and every other kind are refused as "string or map". `check_word` judges
  // the word before the value beside it is looked at.
  template <class F = AnyWord>
  ReadStatus read_choice_word(Value value, std::string& word, F&& check_word = F{}) const {
    if (value->is_text()) {
      word = value->as_text();
      return check_word(std::string_view(word));
    }
    if (!value->is_object()) return type_error(value, "string or map");
    const json::Object& object = value->as_object();
    if (object.size() != 1) return fail(value, messages::invalid_value(describe(*value), "map with a single key"));
    const auto& [key, inner] = *object.begin();
    word = key;
    TOLVANE_READ_TRY(check_word(std::string_view(word)));
    if (!inner.is_null()) return type_error(&inner, "unit");
    return {};
  }

  ReadStatus record_key(Key& key, std::size_t (*find)(std::string_view), std::size_t, std::size_t& index) const {
    index = find(*key);
    return {};
  }

  ReadError fail(Value, std::string message) const { return ReadError{std::move(message)}; }
  ReadError fail_key(Key&, std::string message) const { return ReadError{std::move(message)}; }
  ReadError type_error(Value value, std::string_view expecting) const {
    return fail(value, messages::invalid_type(describe(*value), expecting));
  }
  ReadError record_shape_error(Value value, std::string_view record_name) const {
    std::string expected = "struct ";
    expected.append(record_name);
    return type_error(value, expected);
  }
};

// Reads a whole record from a JSON value.
template <Record R>
ReadStatus read_record_from_value(const json::Value& value, R& out) {
  JsonValueSource source;
  return read_record(source, &value, out);
}

// The readings of the large records over value trees, instantiated once, in the value readers
// (schema_value_readers.cc, operation_value_readers.cc, security_value_readers.cc).
extern template ReadStatus read_record<PathItem, JsonValueSource>(JsonValueSource&, const json::Value*, PathItem&);
extern template ReadStatus read_record<Operation, JsonValueSource>(JsonValueSource&, const json::Value*,
                                                                   Operation&);
extern template ReadStatus read_record<Parameter, JsonValueSource>(JsonValueSource&, const json::Value*,
                                                                   Parameter&);
extern template ReadStatus read_record<Schema, JsonValueSource>(JsonValueSource&, const json::Value*, Schema&);
extern template ReadStatus read_record<SecurityScheme, JsonValueSource>(JsonValueSource&, const json::Value*,
                                                                        SecurityScheme&);

}  // namespace tolvane::openapi
