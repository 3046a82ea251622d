// How each field kind of the model (openapi/model/field_kinds.h) is read from any source: the definitions of
// the kinds' `read`, written once against the source interface.
#pragma once

#include <string>
#include <utility>

#include "json/value.h"
#include "openapi/model/field_kinds.h"
#include "openapi/read/gathering_room.h"
#include "openapi/read/read_error.h"
#include "openapi/read/source_interface.h"

namespace tolvane::openapi {

// Defines how each field kind reads itself from a source, written once for all sources. Scalars go
// straight to the source's own read, while optionals, lists and maps handle null and room, then
// call the read of the kind they hold, so nested data is read by recursion. What differs between
// sources is settled at compile time by their constants and by which methods they have.
template <class Src>
ReadStatus Text::read(Src& src, SourceValue<Src> value, std::string& out) {
  return src.read_text(value, out);
}

template <class Src>
ReadStatus Bool::read(Src& src, SourceValue<Src> value, bool& out) {
  return src.read_bool(value, out);
}

template <class Src>
ReadStatus Count::read(Src& src, SourceValue<Src> value, std::uint64_t& out) {
  return src.read_u64(value, out);
}

template <class Src>
ReadStatus Raw::read(Src& src, SourceValue<Src> value, json::Value& out) {
  return src.read_raw(value, out);
}

template <class K, class Holder>
template <class Src>
ReadStatus OptionalKind<K, Holder>::read(Src& src, SourceValue<Src> value, value_type& out) {
  if (src.is_null(value, NullRole::Other)) {
    out.reset();
    return src.skip(value);
  }
  // The value is built in place and then read, so after a failure `out` holds a partly read value
  // rather than none.
  out.emplace();
  return K::read(src, value, *out);
}

template <class K>
template <class Src>
ReadStatus List<K>::read(Src& src, SourceValue<Src> value, value_type& out) {
  // A source without this rule passes null on to read_elements, which decides what to do with it;
  // the buffered source refuses it as an invalid type.
  if constexpr (Src::kNullCollectionIsEmpty) {
    if (src.is_null(value, NullRole::Other)) {
      out.clear();
      return src.skip(value);
    }
  }
  // Elements are added to what `out` already holds, so the room asked for counts both.
  out.reserve(out.size() + size_hint(src, value));
  return src.read_elements(value, "a sequence", [&](SourceValue<Src> element) {
    out.emplace_back();
    return K::read(src, element, out.back());
  });
}

template <class K, class Options>
template <class Src>
ReadStatus Map<K, Options>::read(Src& src, SourceValue<Src> value, value_type& out) {
  if constexpr (Src::kNullCollectionIsEmpty) {
    if (src.is_null(value, NullRole::Other)) {
      out.clear();
      return src.skip(value);
    }
  }
  // The `requires` test lets a source without reading_apart_allowed() compile; for such a source
  // this branch vanishes.
  if constexpr (Options::read_apart && requires { src.reading_apart_allowed(); }) {
    if (src.reading_apart_allowed()) {
      return src.read_map_apart(value, Options::expecting, Options::skip_extension_keys, out,
                                [](Src& apart, SourceValue<Src> entry, typename K::value_type& item) {
                                  return K::read(apart, entry, item);
                                });
    }
  }
  // The target is a parameter so that the same reading can fill either a gathering room or `out`
  // itself.
  auto read_into = [&](value_type& into) {
    return src.read_map(value, Options::expecting, [&](std::string key, SourceValue<Src> entry) -> ReadStatus {
      if constexpr (Options::skip_extension_keys) {
        // The entry is skipped through the source, not just ignored, because a source that reads
        // text as it goes must still move past the value.
        if (key.size() >= 2 && key[0] == 'x' && key[1] == '-') return src.skip(entry);
      }
      // A new key's value is read in its place; a repeated key's value replaces the earlier one.
      auto [place, added] = into.try_emplace(std::move(key));
      if (added) return K::read(src, entry, place->second);
      // A repeated key is read into a fresh item, so no field of the earlier value survives in it,
      // and a failed read leaves the earlier value whole. Keys a, b, a give a with its second
      // value, then b.
      typename K::value_type item{};
      TOLVANE_READ_TRY(K::read(src, entry, item));
      place->second = std::move(item);
      return {};
    });
  };
  if constexpr (!requires { src.size_hint(value); }) {
    // Only an empty `out` may take this path, since take() replaces the whole map. The room is
    // taken even when the read failed, which closes it.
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

template <Record R>
template <class Src>
ReadStatus RecordOf<R>::read(Src& src, SourceValue<Src> value, R& out) {
  return read_record(src, value, out);
}

template <class Src>
ReadStatus PresenceFlag::read(Src& src, SourceValue<Src> value, bool& out) {
  // Any value counts as present, null and false included; its content is skipped.
  out = true;
  return src.skip(value);
}

}  // namespace tolvane::openapi
