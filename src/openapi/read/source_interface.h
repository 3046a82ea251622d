// The source interface: what a kind's reading may ask of a source, and the declarations a kind's reading needs
// to be written without the record engine (record_reader.h). SourceValue<Src> is declared with the kinds.
//
// A source is a class that presents one kind of input (YAML nodes, buffered content, JSON values, JSON text)
// through a small set of operations; the record and field rules are written once, in record_reader.h and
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
//   ReadStatus capture_text(Value, std::optional<std::string>&)
//                                                  a string value consumed as capture consumes it, without
//                                                  the buffered copy; for a value of another shape nothing
//                                                  is read and the text stays empty (untagged.h)
#pragma once

#include <cstddef>

#include "openapi/model/field_kinds.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// The role in which a value is tested for null. Only YAML tells them apart: a required text refuses only
// null, Null and NULL (and the null tag), every other role takes null in any letter case.
enum class NullRole { Text, Other };

enum class Shape { Null, Mapping, Sequence, Scalar };

// Buffered content (buffered_source.h), through which untagged forms and lenient fields are read. Kinds name
// these types as SourceDependent<Src, T>, so that they must be complete only where a reading is instantiated,
// in a file that includes a source, and the kinds' readings, which every source includes through the record
// engine, need not include one.
struct BufferedNode;
struct Captured;
class BufferedSource;

template <class Src, class T>
struct SourceDependentType {
  using type = T;
};
template <class Src, class T>
using SourceDependent = typename SourceDependentType<Src, T>::type;

// Reads one record (record_reader.h).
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

}  // namespace tolvane::openapi
