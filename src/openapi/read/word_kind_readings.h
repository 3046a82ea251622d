// How the kinds named by a word are read (openapi/model/parameter_location.h, security_scheme_type.h and the
// stream format of streaming.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "openapi/model/parameter_location.h"
#include "openapi/model/security_scheme_type.h"
#include "openapi/model/streaming.h"
#include "openapi/read/read_error.h"
#include "openapi/read/source_interface.h"
#include "openapi/read/word_enum.h"

namespace tolvane::openapi {

// The refusal of a format word outside the list: "unknown variant `{word}`, expected `sse` or `json`".
inline std::string stream_format_unknown_variant(std::string_view word) {
  // The expected words come from the table that StreamFormatKind::read searches, so the message
  // and the accepted words stay in step.
  return messages::unknown_variant(word, messages::variant_list(kStreamFormatWords.data(), kStreamFormatWords.size()));
}

template <class Src>
ReadStatus ParameterLocationKind::read(Src& src, SourceValue<Src> value, ParameterLocation& out) {
  std::string word;
  TOLVANE_READ_TRY(read_variant_word(src, value, expecting, word));
  // The conversion has no status, so an unfamiliar word is not an error here.
  out = parameter_location_from_word(word);
  return {};
}

template <class Src>
ReadStatus SecuritySchemeTypeKind::read(Src& src, SourceValue<Src> value, SecuritySchemeType& out) {
  // read_variant_word expects a non-null value, so null is settled here as Other and consumed. A
  // source with its own word rule handles null itself, and this branch is not compiled for it.
  if constexpr (!ReadsChoiceWords<Src>) {
    if (src.shape(value) == Shape::Null) {
      out = SecuritySchemeType::Other;
      return src.skip(value);
    }
  }
  std::string word;
  TOLVANE_READ_TRY(read_variant_word(src, value, expecting, word));
  out = security_scheme_type_from_name(word);
  return {};
}

template <class Src>
ReadStatus HttpSchemeKind::read(Src& src, SourceValue<Src> value, HttpScheme& out) {
  std::string text;
  // Uses the source's text rule alone, so the one-entry mapping form of a word is not unpacked
  // here.
  TOLVANE_READ_TRY(src.read_text(value, text));
  out = http_scheme_from_text(text);
  return {};
}

template <class Src>
ReadStatus StreamFormatKind::read(Src& src, SourceValue<Src> value, StreamFormat& out) {
  std::string word;
  // `out` is set inside the check. A source that judges the word first may therefore have set it
  // before the value beside the word fails.
  return read_checked_variant_word(src, value, expecting, word, [&](std::string_view w) -> ReadStatus {
    for (std::size_t i = 0; i < kStreamFormatWords.size(); ++i) {
      if (w == kStreamFormatWords[i]) {
        // The position in the table becomes the enumerator, so both must keep the same order:
        // `json`, second in the table, is found at i = 1 and gives the enumerator of value 1.
        out = static_cast<StreamFormat>(i);
        return {};
      }
    }
    return src.fail(value, stream_format_unknown_variant(w));
  });
}

}  // namespace tolvane::openapi
