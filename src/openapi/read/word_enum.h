// Enumerations written as words: a scalar whose text is the word, or a mapping of exactly one entry whose key
// is the word and whose value is null (the form of a variant that carries no data).
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "openapi/read/read_error.h"
#include "openapi/read/source_interface.h"

namespace tolvane::openapi {

inline constexpr std::string_view kSingleKeyMap = "map with a single key";
inline constexpr std::string_view kUnitVariant = "unit variant";

// A source that reads words by a rule of its own, for every shape of value, null included (JSON text: a
// string or a one-member object whose value is null; anything else fails with "expected value").
template <class Src>
concept ReadsChoiceWords = requires(Src& src, SourceValue<Src> value, std::string& word) {
  { src.read_choice_word(value, word) } -> std::same_as<ReadStatus>;
};

// Reads the word of an enumeration from a non-null value: a scalar's text (the source's text rule), or the
// key of a one-entry mapping whose value is null. A sequence is a type error naming `expecting`; a mapping
// of another size, or whose value is not null, is refused.
template <class Src>
ReadStatus read_variant_word(Src& src, SourceValue<Src> value, std::string_view expecting, std::string& word) {
  if constexpr (ReadsChoiceWords<Src>) return src.read_choice_word(value, word);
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

// The word of a closed list of names, judged by `check_word` (ReadStatus(std::string_view)). A source whose own
// rule can judge the word before the value beside it (a value tree: "unknown variant" comes before "expected
// unit") defines read_choice_word(value, word, check_word) and calls it as soon as the word is known; other
// sources read the word first and judge it after.
struct AnyWord {
  ReadStatus operator()(std::string_view) const { return {}; }
};
template <class Src>
concept JudgesChoiceWordsFirst = requires(Src& src, SourceValue<Src> value, std::string& word) {
  { src.read_choice_word(value, word, AnyWord{}) } -> std::same_as<ReadStatus>;
};

template <class Src, class CheckWord>
ReadStatus read_checked_variant_word(Src& src, SourceValue<Src> value, std::string_view expecting, std::string& word,
                                    CheckWord check_word) {
  if constexpr (JudgesChoiceWordsFirst<Src>) return src.read_choice_word(value, word, check_word);
  TOLVANE_READ_TRY(read_variant_word(src, value, expecting, word));
  return check_word(std::string_view(word));
}

}  // namespace tolvane::openapi
