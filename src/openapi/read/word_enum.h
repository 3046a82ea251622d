// Enumerations written as words: a scalar whose text is the word, or a mapping of exactly one entry whose key
// is the word and whose value is null (the form of a variant that carries no data).
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "openapi/read/read_error.h"
#include "openapi/read/record_reader.h"

namespace tolvane::openapi {

inline constexpr std::string_view kSingleKeyMap = "map with a single key";
inline constexpr std::string_view kUnitVariant = "unit variant";

// The reading of the sources without a choice reading of their own (YAML, buffered content).
template <class Src>
ReadStatus read_variant_word_default(Src& src, SourceValue<Src> value, std::string_view expecting, std::string& word) {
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

// A source may read named choices in its own words. It then defines
//   template <class F> ReadStatus read_choice_word(Value, std::string& word, F check_word)
// which is handed every value, null included, and calls check_word(word) (ReadStatus(std::string_view)) as
// soon as the word is known, before it judges the value beside the word.
struct AnyWord {
  ReadStatus operator()(std::string_view) const { return {}; }
};
template <class Src>
concept ReadsChoiceWords = requires(Src& src, SourceValue<Src> value, std::string& word) {
  { src.read_choice_word(value, word, AnyWord{}) } -> std::same_as<ReadStatus>;
};

// Reads the word of an enumeration from a non-null value: a scalar's text (the source's text rule), or the
// key of a one-entry mapping whose value is null. A sequence is a type error naming `expecting`; a mapping
// of another size, or whose value is not null, is refused. `check_word` then judges the word (a closed list
// refuses an unknown one). A source with its own choice reading (above) replaces all of this.
template <class Src, class CheckWord = AnyWord>
ReadStatus read_variant_word(Src& src, SourceValue<Src> value, std::string_view expecting, std::string& word,
                             CheckWord check_word = {}) {
  if constexpr (ReadsChoiceWords<Src>) {
    return src.read_choice_word(value, word, check_word);
  } else {
    TOLVANE_READ_TRY(read_variant_word_default(src, value, expecting, word));
    return check_word(std::string_view(word));
  }
}

}  // namespace tolvane::openapi
