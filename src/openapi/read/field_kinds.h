// Field kinds: how one field's value is read from any source and written to the canonical dump. A kind is a
// type with `value_type`, `template <class Src> static ReadStatus read(Src&, SourceValue<Src>, value_type&)`
// and `static json::Value dump(const value_type&)`; it may add `static value_type absent()`.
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
#include "openapi/read/gathering_room.h"
#include "openapi/read/source_interface.h"

namespace tolvane::openapi {

template <Record R>
json::Value dump_record(const R& record);

// A text: each source's text rule.
struct Text {
  using value_type = std::string;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, std::string& out) {
    return src.read_text(value, out);
  }
  static json::Value dump(const std::string& text) { return json::Value::text(text); }
};

// A strict boolean.
struct Bool {
  using value_type = bool;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, bool& out) {
    return src.read_bool(value, out);
  }
  static json::Value dump(bool b) { return json::Value::boolean(b); }
};

// An unsigned 64-bit count.
struct Count {
  using value_type = std::uint64_t;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, std::uint64_t& out) {
    return src.read_u64(value, out);
  }
  static json::Value dump(std::uint64_t n) { return json::Value::unsigned_integer(n); }
};

// A raw JSON value, kept as the source resolves it.
struct Raw {
  using value_type = json::Value;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, json::Value& out) {
    return src.read_raw(value, out);
  }
  static json::Value dump(const json::Value& v) { return v; }
};

// An optional value held in `Holder`: null gives none in every source. Opt and OptBox differ only there.
template <class K, class Holder>
struct OptionalKind {
  using value_type = Holder;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out) {
    if (src.is_null(value, NullRole::Other)) {
      out.reset();
      return src.skip(value);
    }
    out.emplace();
    return K::read(src, value, *out);
  }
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
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out) {
    if constexpr (Src::kNullCollectionIsEmpty) {
      if (src.is_null(value, NullRole::Other)) {
        out.clear();
        return src.skip(value);
      }
    }
    out.reserve(out.size() + size_hint(src, value));
    return src.read_elements(value, "a sequence", [&](SourceValue<Src> element) {
      out.emplace_back();
      return K::read(src, element, out.back());
    });
  }
  static json::Value dump(const value_type& items) {
    json::Array array;
    array.reserve(items.size());
    for (const auto& item : items) array.push_back(K::dump(item));
    return json::Value::array(std::move(array));
  }
};

// Options of a text-keyed map: the expecting text of its type error, and whether keys that begin with
// "x-" are extensions of the map itself, skipped with their values.
struct PlainMapOptions {
  static constexpr std::string_view expecting = "a map";
  static constexpr bool skip_extension_keys = false;
};

// A text-keyed ordered map; a repeated key keeps its first place and takes the later value.
template <class K, class Options = PlainMapOptions>
struct Map {
  using value_type = json::OrderedMap<std::string, typename K::value_type>;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out) {
    if constexpr (Src::kNullCollectionIsEmpty) {
      if (src.is_null(value, NullRole::Other)) {
        out.clear();
        return src.skip(value);
      }
    }
    auto read_into = [&](value_type& into) {
      return src.read_map(value, Options::expecting, [&](std::string key, SourceValue<Src> entry) -> ReadStatus {
        if constexpr (Options::skip_extension_keys) {
          if (key.size() >= 2 && key[0] == 'x' && key[1] == '-') return src.skip(entry);
        }
        // A new key's value is read in its place; a repeated key's value replaces the earlier one.
        auto [place, added] = into.try_emplace(std::move(key));
        if (added) return K::read(src, entry, place->second);
        typename K::value_type item{};
        TOLVANE_READ_TRY(K::read(src, entry, item));
        place->second = std::move(item);
        return {};
      });
    };
    if constexpr (!requires { src.size_hint(value); }) {
      if (out.empty()) {
        GatheringRoom<value_type> room;
        ReadStatus read = read_into(room.get());
        out = room.take();
        return read;
      }
    }
    out.reserve(out.size() + size_hint(src, value));
    return read_into(out);
  }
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
  static ReadStatus read(Src& src, SourceValue<Src> value, R& out) {
    return read_record(src, value, out);
  }
  static json::Value dump(const R& record) { return dump_record(record); }
};

// A flag that is true when its key is present, whatever the value (null included), which is not looked at.
struct PresenceFlag {
  using value_type = bool;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, bool& out) {
    out = true;
    return src.skip(value);
  }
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
