// The record engine: reads any record of the model from any source by the record's table, each field by its
// kind's reading (kind_readings.h). A source is a class with the operations listed in source_interface.h.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include "openapi/model/record_table.h"
#include "openapi/read/kind_readings.h"
#include "openapi/read/read_error.h"
#include "openapi/read/source_interface.h"

namespace tolvane::openapi {

namespace detail {

// Fills a model record from any source, driven by the record's field list. read_record settles
// null and shape first, then read_keyed matches entries by key or read_positional matches elements
// by index. Both reach read_field through kDispatch, a table indexed by field position, so key
// index, flags and table must number the fields alike. Fields are written straight into `out`, so
// a failure part way leaves the earlier ones set.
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
  // Pack expansion keeps list order: entry i reads the i-th field of the list.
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
  // A record without fields still gets one bit, which is never tested because its keys are all
  // skipped.
  std::bitset<kFields == 0 ? 1 : kFields> seen;
  TOLVANE_READ_TRY(src.read_entries(value, [&](typename Src::Key& key, SourceValue<Src> entry) -> ReadStatus {
    // Starting at kFields means "no such field"; an index still out of range after the lookup
    // marks an unknown key, whose value is skipped.
    std::size_t index = kFields;
    TOLVANE_READ_TRY(src.record_key(key, &Index::find, kFields, index));
    if (index >= kFields) return src.skip(entry);
    // Checked before dispatch, so a repeated key cannot overwrite the first value. Repeated
    // unknown keys have already been skipped above.
    if (seen[index]) return src.fail_key(key, messages::duplicate_field(Index::keys[index]));
    // Presence is what counts: a required key holding null is seen, and its kind decides what the
    // null means.
    seen[index] = true;
    return kDispatch<R, Src>[index](src, entry, out);
  }));
  if constexpr (required_count(typename RecordTraits<R>::fields{}) > 0) {
    constexpr auto required = required_flags(typename RecordTraits<R>::fields{});
    // Runs in field order, so with several fields missing the first one declared is reported.
    for (std::size_t i = 0; i < kFields; ++i)
      if (required[i] && !seen[i]) return src.fail(value, messages::missing_field(Index::keys[i]));
  }
  return {};
}

template <Record R, class Src>
ReadStatus read_positional(Src& src, SourceValue<Src> value, R& out) {
  constexpr std::size_t kFields = positional_field_count<R>();
  std::size_t count = 0;
  TOLVANE_READ_TRY(src.read_positional(
      value, kFields,
      [&](std::size_t index, SourceValue<Src> element) { return kDispatch<R, Src>[index](src, element, out); },
      count));
  constexpr std::size_t kRequired = required_count(typename RecordTraits<R>::fields{});
  if constexpr (kRequired > 0) {
    // Only numbers are compared, which relies on the required fields standing first in the list.
    // With two required fields, one element fails and two pass.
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
  // Null is settled before the shape switch because sources differ: some treat it as an empty
  // mapping, the others report a shape error.
  if (src.is_null(value, NullRole::Other)) {
    // A null reads as an empty mapping would: every field absent, so a required field is missing.
    if constexpr (Src::kNullRecordIsEmpty) {
      if constexpr (detail::required_count(typename RecordTraits<R>::fields{}) > 0) {
        constexpr auto required = detail::required_flags(typename RecordTraits<R>::fields{});
        for (std::size_t i = 0; i < required.size(); ++i)
          if (required[i]) return src.fail(value, messages::missing_field(KeyIndex<R>::keys[i]));
      }
      // Nothing is required here, so `out` keeps the absent values it came with.
      return src.skip(value);
    }
    return src.record_shape_error(value, RecordTraits<R>::name);
  }
  switch (src.shape(value)) {
    case Shape::Mapping:
      return detail::read_keyed(src, value, out);
    case Shape::Sequence:
      // For a source without positional records this branch is compiled out, and a sequence falls
      // to the shape error below.
      if constexpr (Src::kPositionalRecords) return detail::read_positional(src, value, out);
      return src.record_shape_error(value, RecordTraits<R>::name);
    default:
      return src.record_shape_error(value, RecordTraits<R>::name);
  }
}

}  // namespace tolvane::openapi
