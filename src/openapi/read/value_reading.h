// The frame of the value-tree entry points: a field's value, or a value of one kind, read from a whole JSON
// value, all or nothing. An entry point that reads what a record's field holds names the field by its key,
// so that it reads exactly as the record does.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "json/value.h"
#include "openapi/model/record_table.h"
#include "openapi/read/json_value_source.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// Reads a value of kind K from a JSON value. On failure `out` is left as it was: no caller ever sees a
// partly read value.
template <class K>
ReadStatus read_kind_from_value(const json::Value& value, FieldType<K>& out) {
  JsonValueSource source;
  FieldType<K> result = absent_value<K>();
  TOLVANE_READ_TRY(K::read(source, &value, result));
  out = std::move(result);
  return {};
}

namespace detail {

template <FixedString Key, class... Fs>
struct FindField {
  using type = void;
};
template <FixedString Key, class F, class... Fs>
struct FindField<Key, F, Fs...> {
  using type = std::conditional_t<F::key == Key.view(), F, typename FindField<Key, Fs...>::type>;
};
template <FixedString Key, class... Fs>
typename FindField<Key, Fs...>::type find_field(FieldList<Fs...>);

// The kind of field F under F's null policy.
template <class F>
struct FieldReading {
  using value_type = FieldType<typename F::kind>;
  static value_type absent() { return absent_value<typename F::kind>(); }
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out) {
    if constexpr (F::null_policy == NullPolicy::Absent) {
      if (src.is_null(value, NullRole::Other)) {
        out = absent_value<typename F::kind>();
        return src.skip(value);
      }
    }
    return F::kind::read(src, value, out);
  }
};

}  // namespace detail

// The descriptor of the field of record R that the document key `Key` sets.
template <Record R, FixedString Key>
using FieldOf = decltype(detail::find_field<Key>(typename RecordTraits<R>::fields{}));

// Reads what the field of R under `Key` would hold if the value stood under that key.
template <Record R, FixedString Key>
ReadStatus read_field_from_value(const json::Value& value, FieldType<typename FieldOf<R, Key>::kind>& out) {
  static_assert(!std::is_void_v<FieldOf<R, Key>>, "the record has no field of that key");
  return read_kind_from_value<detail::FieldReading<FieldOf<R, Key>>>(value, out);
}

// A named choice taken apart (its word, and the value beside it when it was written as an object) put back
// into the value it came from, so that the choice's own kind reads it.
inline json::Value choice_as_value(std::string_view word, const json::Value* inner) {
  if (inner == nullptr) return json::Value::text(std::string(word));
  json::Object object;
  object.insert_or_assign(std::string(word), *inner);
  return json::Value::object(std::move(object));
}

}  // namespace tolvane::openapi
