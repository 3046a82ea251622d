// Enumerations written as words: a scalar whose text is the word, or a mapping of exactly one entry whose key
// is the word and whose value is null (the form of a variant that carries no data).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "openapi/read/read_error.h"
#include "openapi/read/record_reader.h"

namespace tolvane::openapi {

inline constexpr std::string_view kSingleKeyMap = "map with a single key";
inline constexpr std::string_view kUnitVariant = "unit variant";

// Reads the word of an enumeration from a non-null value: a scalar's text (the source's text rule), or the
// key of a one-entry mapping whose value is null. A sequence is a type error naming `expecting`; a mapping
// of another size, or whose value is not null, is refused.
template <class Src>
ReadStatus read_variant_word(Src& src, SourceValue<Src> value, std::string_view expecting, std::string& word) {
  switch (src.shape(value)) {
    case Shape::Mapping: {
      std::size_t entries = 0;
      bool value_is_null = true;
      ReadStatus value_error;
      TOLVANE_READ_TRY(src.read_map(value, expecting, [&](std::string key, SourceValue<Src> entry) -> ReadStatus {
        if (++entries == 1) {
          word = std::move(key);
          value_is_null = src.is_null(entry, NullRole::Other);
          if (!value_is_null) value_error = src.type_error(entry, kUnitVariant);
        }
        return src.skip(entry);
      }));
      if (entries != 1) return src.fail(value, messages::invalid_length(entries, kSingleKeyMap));
      if (!value_is_null) return value_error;
      return {};
    }
    case Shape::Sequence:
      return src.type_error(value, expecting);
    default:
      return src.read_text(value, word);
  }
}

}  // namespace tolvane::openapi
