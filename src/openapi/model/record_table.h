// Record tables: each record of the document model is described once, as rows (field, key, null policy,
// kind) in its `.def` file; the rows expand into the struct's members and into the descriptor list from
// which every reader, the key matcher and the canonical dump are made.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "openapi/model/extension_pair.h"

namespace tolvane::openapi {

// What a null value gives for a field.
enum class NullPolicy : std::uint8_t {
  ByKind,    // the kind decides (and through it the source): a text refuses it, a YAML list is empty...
  Absent,    // the field's absent value, in every source (an optional field, or a list that null empties)
  Required,  // as ByKind, and a keyed record without the key fails with "missing field `{}`"
};

// A string literal usable as a template argument.
template <std::size_t N>
struct FixedString {
  char data[N]{};
  constexpr FixedString(const char (&text)[N]) { std::copy_n(text, N, data); }  // NOLINT: implicit on purpose
  constexpr std::string_view view() const { return {data, N - 1}; }
};

// The member type of a field of kind K, and its absent value (K::absent() when the kind has one).
template <class K>
using FieldType = typename K::value_type;

template <class K>
FieldType<K> absent_value() {
  if constexpr (requires { K::absent(); }) return K::absent();
  else return FieldType<K>{};
}

// How a descriptor reaches its member: a plain member, or one side of an extension pair.
template <auto Member>
struct PlainAccess {
  template <class R>
  static auto& get(R& record) { return record.*Member; }
};
template <auto Member, bool Vorn>
struct PairAccess {
  template <class R>
  static auto& get(R& record) {
    if constexpr (Vorn) return (record.*Member).vorn;
    else return (record.*Member).tolvane;
  }
};

// One row of a record table.
template <class R, class Kind, NullPolicy Null, FixedString Name, FixedString Key, class Access>
struct Field {
  using record = R;
  using kind = Kind;
  static constexpr NullPolicy null_policy = Null;
  static constexpr std::string_view name = Name.view();  // the field's name in the model and the dump
  static constexpr std::string_view key = Key.view();    // the document key
  static FieldType<Kind>& get(R& record) { return Access::get(record); }
  static const FieldType<Kind>& get(const R& record) { return Access::get(const_cast<R&>(record)); }
};

// A member that no document key sets (filled by later stages); it appears in the struct and the dump only.
template <class R, class Kind, FixedString Name, class Access>
struct Extra {
  using record = R;
  using kind = Kind;
  static constexpr std::string_view name = Name.view();
  static const FieldType<Kind>& get(const R& record) { return Access::get(const_cast<R&>(record)); }
};

template <class... Fs>
struct FieldList {
  static constexpr std::size_t size = sizeof...(Fs);
};
// The expansion of a `.def` file starts with a placeholder so that every row can begin with a comma.
template <class Placeholder, class... Fs>
using FieldListOf = FieldList<Fs...>;

// Every record R specialises RecordTraits<R> (through TOLVANE_RECORD_TRAITS) with:
//   name     the record's type name, used in "struct {name}" expecting texts;
//   fields   FieldList of its Field rows, in declaration order (the positional order and key numbers);
//   extras   FieldList of its Extra rows;
// and may add
//   positional_fields   how many of the first fields a positional form fills (else all of them): rows after
//                       those are read from their keys only.
template <class R>
struct RecordTraits;

template <class R>
concept Record = requires {
  { RecordTraits<R>::name } -> std::convertible_to<std::string_view>;
  typename RecordTraits<R>::fields;
};

// The key matcher of a record: a key compared byte for byte, length first; the number of fields for a key
// that the record does not name.
template <class R>
struct KeyIndex {
  static constexpr std::size_t size = RecordTraits<R>::fields::size;

  template <class... Fs>
  static constexpr std::array<std::string_view, sizeof...(Fs)> keys_of(FieldList<Fs...>) {
    return {Fs::key...};
  }
  static constexpr std::array<std::string_view, size> keys = keys_of(typename RecordTraits<R>::fields{});

  struct Slot {
    std::string_view key;
    std::uint16_t index;
  };
  static constexpr bool before(const Slot& a, const Slot& b) {
    if (a.key.size() != b.key.size()) return a.key.size() < b.key.size();
    return a.key < b.key;
  }
  static constexpr std::array<Slot, size> sorted = [] {
    std::array<Slot, size> slots{};
    for (std::size_t i = 0; i < size; ++i) slots[i] = Slot{keys[i], static_cast<std::uint16_t>(i)};
    std::sort(slots.begin(), slots.end(), before);
    return slots;
  }();

  static constexpr std::size_t max_length = [] {
    std::size_t longest = 0;
    for (const Slot& slot : sorted) longest = std::max(longest, slot.key.size());
    return longest;
  }();
  // starts[n]: the first slot of `sorted` whose key is at least n bytes long, so the keys of length n are
  // the slots from starts[n] up to starts[n + 1].
  static constexpr std::array<std::uint16_t, max_length + 2> starts = [] {
    std::array<std::uint16_t, max_length + 2> out{};
    std::size_t slot = 0;
    for (std::size_t length = 0; length < out.size(); ++length) {
      while (slot < size && sorted[slot].key.size() < length) ++slot;
      out[length] = static_cast<std::uint16_t>(slot);
    }
    return out;
  }();

  // Only the few keys of the same length are compared.
  static std::size_t find(std::string_view key) {
    if (key.size() > max_length) return size;
    for (std::size_t i = starts[key.size()]; i < starts[key.size() + 1]; ++i) {
      if (sorted[i].key == key) return sorted[i].index;
    }
    return size;
  }
};

template <Record R>
constexpr std::size_t positional_field_count() {
  if constexpr (requires { RecordTraits<R>::positional_fields; }) {
    static_assert(RecordTraits<R>::positional_fields <= RecordTraits<R>::fields::size);
    return RecordTraits<R>::positional_fields;
  } else {
    return RecordTraits<R>::fields::size;
  }
}

// The field number of a key, or the number of fields when the record does not name it.
template <Record R>
std::size_t field_from_key(std::string_view key) {
  return KeyIndex<R>::find(key);
}

}  // namespace tolvane::openapi

// ---- Expansion of `.def` files ----------------------------------------------------------------------------
//
// A `.def` file lists rows, in declaration order:
//   TOLVANE_FIELD(name, "key", NullPolicy, Kind...)   one field read from "key"
//   TOLVANE_PAIR(name, "rest", NullPolicy, Kind...)   an extension pair: the fields name_tolvane and name_vorn
//                                                     read from "x-tolvane-rest" and "x-vorn-rest", held in
//                                                     one ExtensionPair member `name`
//   TOLVANE_EXTRA(name, Kind...)                      a member that no key sets
//   TOLVANE_FIELD_AS(member, "name", "key", NullPolicy, Kind...)
//   TOLVANE_PAIR_AS(member, "name", "rest", NullPolicy, Kind...)
//                                                     as TOLVANE_FIELD and TOLVANE_PAIR, for a field whose
//                                                     name is a C++ keyword (`delete`, `default`): the member
//                                                     is spelt differently, the dump keeps the name
// The kind is last so that it may contain commas. A model header expands the file twice:
//
//   struct Info {
//   #define TOLVANE_DEF_MEMBERS
//   #include "openapi/model/info.def"
//   };
//   TOLVANE_RECORD_TRAITS(Info, "Info", "openapi/model/info.def")   -- see below
//
// The traits stanza cannot be one macro (it includes the file), so it is spelled out:
//
//   template <> struct tolvane::openapi::RecordTraits<Info> {
//     using Self = Info;
//     static constexpr std::string_view name = "Info";
//   #define TOLVANE_DEF_FIELDS
//   #include "openapi/model/info.def"
//   #define TOLVANE_DEF_EXTRAS
//   #include "openapi/model/info.def"
//   };
//
// Each `.def` file starts with #include "openapi/model/def_begin.h" and ends with
// #include "openapi/model/def_end.h", which define and then undefine the row macros for the chosen mode.
