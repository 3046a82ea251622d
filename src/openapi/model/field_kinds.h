// Field kinds: the vocabulary of the record tables. A kind is a type with `value_type` (the member's type) and
// `static json::Value dump(const value_type&)` (its canonical dump); it may add `static value_type absent()`.
// Each kind also declares `template <class Src> static ReadStatus read(Src&, SourceValue<Src>, value_type&)`,
// which only the readers define (openapi/read/field_kinds.h and the reading headers beside it), so that the
// model includes no reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/model/box.h"
#include "openapi/model/record_table.h"

namespace tolvane::openapi {

// The outcome of a reading (openapi/read/read_error.h).
class ReadStatus;

// A source's handle to one input value (openapi/read/source_interface.h).
template <class Src>
using SourceValue = typename Src::Value;

template <Record R>
json::Value dump_record(const R& record);

// A text: each source's text rule.
struct Text {
  using value_type = std::string;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, std::string& out);
  static json::Value dump(const std::string& text) { return json::Value::text(text); }
};

// A strict boolean.
struct Bool {
  using value_type = bool;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, bool& out);
  static json::Value dump(bool b) { return json::Value::boolean(b); }
};

// An unsigned 64-bit count.
struct Count {
  using value_type = std::uint64_t;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, std::uint64_t& out);
  static json::Value dump(std::uint64_t n) { return json::Value::unsigned_integer(n); }
};

// A raw JSON value, kept as the source resolves it.
struct Raw {
  using value_type = json::Value;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, json::Value& out);
  static json::Value dump(const json::Value& v) { return v; }
};

// An optional value held in `Holder`: null gives none in every source. Opt and OptBox differ only there.
template <class K, class Holder>
struct OptionalKind {
  using value_type = Holder;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out);
  static json::Value dump(const value_type& v) { return v ? K::dump(*v) : json::Value::null(); }
};

// An optional value: null gives none in every source.
template <class K>
struct Opt : OptionalKind<K, std::optional<typename K::value_type>> {};

// As Opt, with the value in its own allocation: for large values that are often absent, which then cost one
// pointer. Read in place, as Opt reads.
template <class K>
struct OptBox : OptionalKind<K, Box<typename K::value_type>> {};

// A list. Null: an empty list where the source empties null collections, else the source's type error.
template <class K>
struct List {
  using value_type = std::vector<typename K::value_type>;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out);
  static json::Value dump(const value_type& items) {
    json::Array array;
    array.reserve(items.size());
    for (const auto& item : items) array.push_back(K::dump(item));
    return json::Value::array(std::move(array));
  }
};

// Options of a text-keyed map: the expecting text of its type error, whether keys that begin with "x-" are
// extensions of the map itself, skipped with their values, and whether a source that can may read its entries
// beside each other (for maps that hold much of a large document).
struct PlainMapOptions {
  static constexpr std::string_view expecting = "a map";
  static constexpr bool skip_extension_keys = false;
  static constexpr bool read_apart = false;
};

// The map of a document's component schemas.
struct SchemaMapOptions : PlainMapOptions {
  static constexpr bool read_apart = true;
};

// A text-keyed ordered map; a repeated key keeps its first place and takes the later value.
template <class K, class Options = PlainMapOptions>
struct Map {
  using value_type = json::OrderedMap<std::string, typename K::value_type>;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out);
  static json::Value dump(const value_type& map) {
    json::Object object;
    for (const auto& [key, item] : map) object.insert_or_assign(key, K::dump(item));
    return json::Value::object(std::move(object));
  }
};

// A nested record, read by its own table.
template <Record R>
struct RecordOf {
  using value_type = R;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, R& out);
  static json::Value dump(const R& record) { return dump_record(record); }
};

// A flag that is true when its key is present, whatever the value (null included), which is not looked at.
struct PresenceFlag {
  using value_type = bool;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, bool& out);
  static json::Value dump(bool b) { return json::Value::boolean(b); }
};

// ---- Canonical dump ----------------------------------------------------------------------------------------

namespace detail {
template <class R, class... Fs>
void dump_fields(const R& record, json::Object& object, FieldList<Fs...>) {
  (object.insert_or_assign(std::string(Fs::name), Fs::kind::dump(Fs::get(record))), ...);
}
}  // namespace detail

// One JSON object per record: its fields by name in declaration order, then the members no key sets.
template <Record R>
json::Value dump_record(const R& record) {
  json::Object object;
  detail::dump_fields(record, object, typename RecordTraits<R>::fields{});
  if constexpr (requires { typename RecordTraits<R>::extras; })
    detail::dump_fields(record, object, typename RecordTraits<R>::extras{});
  return json::Value::object(std::move(object));
}

}  // namespace tolvane::openapi
