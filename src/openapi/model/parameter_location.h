// Where a parameter, or the key of an apiKey security scheme, travels: path, query, header, cookie, or any
// other word (whose text is not kept).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "json/value.h"
#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

enum class ParameterLocation : std::uint8_t { Path, Query, Header, Cookie, Other };

// "path", "query", "header", "cookie" compared byte for byte; every other text is Other.
ParameterLocation parameter_location_from_word(std::string_view word);
// The variant's name, as the canonical dump writes it ("Path", ..., "Other").
std::string_view parameter_location_name(ParameterLocation location);

// The value of an `in` key (the optional form is Opt<ParameterLocationKind>: null gives none).
struct ParameterLocationKind {
  using value_type = ParameterLocation;
  static constexpr std::string_view expecting = "enum ParameterLocation";
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, ParameterLocation& out);
  static json::Value dump(ParameterLocation location) {
    return json::Value::text(std::string(parameter_location_name(location)));
  }
};

}  // namespace tolvane::openapi
