// The record engine: reads any record of the model from any source by the record's table.
//
// A source is a class that presents one kind of input (YAML nodes, buffered content, JSON values, JSON text)
// through a small set of operations; the record and field rules are written once, here and in
// field_kinds.h, against those operations. What differs between sources is their policy:
//
//   using Value;   a handle to one input value; every read consumes the value it is given exactly once
//                  (a tree source ignores consumption, a streaming source advances its cursor)
//   using Key;     a handle to one key of a mapping
//   static constexpr bool kNullRecordIsEmpty;      a null where a record stands gives the empty record
//   static constexpr bool kNullCollectionIsEmpty;  a null where a list or map stands gives an empty one
//   static constexpr bool kPositionalRecords;      a record may be written as a sequence of its fields
//
//   bool is_null(Value, NullRole)                  the source's null test for that role
//   Shape shape(Value)                             Null, Mapping, Sequence or Scalar
//   ReadStatus skip(Value)                         consume a value unread
//   ReadStatus read_text(Value, std::string&)      the source's text rule
//   ReadStatus read_bool(Value, bool&)             strict booleans
//   ReadStatus read_u64(Value, std::uint64_t&)     counts
//   ReadStatus read_raw(Value, json::Value&)       a raw JSON value
//   ReadStatus capture(Value, Captured&)           buffered content for an untagged form
//   ReadStatus read_entries(Value, F)              a mapping's entries, F(Key&, Value) -> ReadStatus, in the
//                                                  source's order (YAML: own keys, then `<<` merged keys)
//   ReadStatus read_elements(Value, std::string_view expecting, F)   a list, F(Value) -> ReadStatus
//   ReadStatus read_map(Value, std::string_view expecting, F)        a text-keyed map, F(std::string, Value)
//   ReadStatus read_positional(Value, std::size_t fields, F, std::size_t& count)
//                                                  a record by position: F(index, Value) for the first
//                                                  `fields` elements; more elements fail in the source's words
//   ReadStatus record_key(Key&, std::size_t (*find)(std::string_view), std::size_t fields, std::size_t& index)
//                                                  the field a key names (fields when none)
//   ReadError fail(Value, std::string message)     an error at a value (with its position, when known)
//   ReadError fail_key(Key&, std::string message)  an error at a key
//   ReadError record_shape_error(Value, std::string_view record_name)   a record given another kind of value
//
// Optional operations; a source without them gets the common rule:
//   ReadStatus read_choice_word(Value, std::string& word)   the word of a word enumeration by the source's own
//                                                  rule for every shape, null included (word_enum.h)
//   ReadStatus skip_sequence(Value)                consume a sequence whose elements are not read (a schema
//                                                  node written as a sequence); JSON text enters it as a
//                                                  container, which counts against its nesting limit
//   std::size_t size_hint(Value)                   how many elements or entries a value holds (0 for a
//                                                  scalar), known without reading it: lists and maps reserve
//                                                  their room up front
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include "openapi/read/read_error.h"
#include "openapi/read/record_table.h"

namespace tolvane::openapi {

// The role in which a value is tested for null. Only YAML tells them apart: a required text refuses only
// null, Null and NULL (and the null tag), every other role takes null in any letter case.
enum class NullRole { Text, Other };

enum class Shape { Null, Mapping, Sequence, Scalar };

template <class Src>
using SourceValue = typename Src::Value;

template <Record R, class Src>
ReadStatus read_record(Src& src, SourceValue<Src> value, R& out);

// How many elements or entries a list or map about to be read will hold, when the source knows (else 0).
template <class Src>
std::size_t size_hint(const Src& src, SourceValue<Src> value) {
  if constexpr (requires { src.size_hint(value); }) return src.size_hint(value);
  else return 0;
}

// Consumes a sequence whose elements are not read.
template <class Src>
ReadStatus skip_sequence(Src& src, SourceValue<Src> value) {
  if constexpr (requires { src.skip_sequence(value); }) return src.skip_sequence(value);
  else return src.skip(value);
}

namespace detail {

template <class F, class Src>
ReadStatus read_field(Src& src, SourceValue<Src> value, typename F::record& record) {
  auto& slot = F::get(record);
  if constexpr (F::null_policy == NullPolicy::Absent) {
    if (src.is_null(value, NullRole::Other)) {
      slot = absent_value<typename F::kind>();
      return src.skip(value);
    }
  }
  return F::kind::read(src, value, slot);
}

template <Record R, class Src>
using FieldReader = ReadStatus (*)(Src&, SourceValue<Src>, R&);

template <Record R, class Src, class... Fs>
constexpr auto make_dispatch(FieldList<Fs...>) {
  return std::array<FieldReader<R, Src>, sizeof...(Fs)>{&read_field<Fs, Src>...};
}

template <Record R, class Src>
inline constexpr auto kDispatch = make_dispatch<R, Src>(typename RecordTraits<R>::fields{});

template <class... Fs>
constexpr std::size_t required_count(FieldList<Fs...>) {
  std::size_t n = 0;
  ((n += Fs::null_policy == NullPolicy::Required ? 1 : 0), ...);
  return n;
}

template <class... Fs>
constexpr std::array<bool, sizeof...(Fs)> required_flags(FieldList<Fs...>) {
  return {(Fs::null_policy == NullPolicy::Required)...};
}

template <Record R, class Src>
ReadStatus read_keyed(Src& src, SourceValue<Src> value, R& out) {
  using Index = KeyIndex<R>;
  constexpr std::size_t kFields = Index::size;
  std::bitset<kFields == 0 ? 1 : kFields> seen;
  TOLVANE_READ_TRY(src.read_entries(value, [&](typename Src::Key& key, SourceValue<Src> entry) -> ReadStatus {
    std::size_t index = kFields;
    TOLVANE_READ_TRY(src.record_key(key, &Index::find, kFields, index));
    if (index >= kFields) return src.skip(entry);
    if (seen[index]) return src.fail_key(key, messages::duplicate_field(Index::keys[index]));
    seen[index] = true;
    return kDispatch<R, Src>[index](src, entry, out);
  }));
  if constexpr (required_count(typename RecordTraits<R>::fields{}) > 0) {
    constexpr auto required = required_flags(typename RecordTraits<R>::fields{});
    for (std::size_t i = 0; i < kFields; ++i)
      if (required[i] && !seen[i]) return src.fail(value, messages::missing_field(Index::keys[i]));
  }
  return {};
}

template <Record R, class Src>
ReadStatus read_positional(Src& src, SourceValue<Src> value, R& out) {
  constexpr std::size_t kFields = KeyIndex<R>::size;
  std::size_t count = 0;
  TOLVANE_READ_TRY(src.read_positional(
      value, kFields,
      [&](std::size_t index, SourceValue<Src> element) { return kDispatch<R, Src>[index](src, element, out); },
      count));
  constexpr std::size_t kRequired = required_count(typename RecordTraits<R>::fields{});
  if constexpr (kRequired > 0) {
    if (count < kRequired) {
      std::string expected = "struct ";
      expected.append(RecordTraits<R>::name).append(" with ").append(std::to_string(kRequired));
      expected.append(kRequired == 1 ? " element" : " elements");
      return src.fail(value, messages::invalid_length(count, expected));
    }
  }
  return {};
}

}  // namespace detail

// Reads one record. `out` must hold the record's absent values (a default-constructed record).
template <Record R, class Src>
ReadStatus read_record(Src& src, SourceValue<Src> value, R& out) {
  if (src.is_null(value, NullRole::Other)) {
    // A null reads as an empty mapping would: every field absent, so a required field is missing.
    if constexpr (Src::kNullRecordIsEmpty) {
      if constexpr (detail::required_count(typename RecordTraits<R>::fields{}) > 0) {
        constexpr auto required = detail::required_flags(typename RecordTraits<R>::fields{});
        for (std::size_t i = 0; i < required.size(); ++i)
          if (required[i]) return src.fail(value, messages::missing_field(KeyIndex<R>::keys[i]));
      }
      return src.skip(value);
    }
    return src.record_shape_error(value, RecordTraits<R>::name);
  }
  switch (src.shape(value)) {
    case Shape::Mapping:
      return detail::read_keyed(src, value, out);
    case Shape::Sequence:
      if constexpr (Src::kPositionalRecords) return detail::read_positional(src, value, out);
      return src.record_shape_error(value, RecordTraits<R>::name);
    default:
      return src.record_shape_error(value, RecordTraits<R>::name);
  }
}

}  // namespace tolvane::openapi
