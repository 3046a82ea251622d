// The streaming extension of an operation: a flag, or a mapping with the stream's format, schemas,
// condition and terminator, stored as written (the consumers decide what an absent field means).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "json/value.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/schema.h"

namespace tolvane::openapi {

// The format of a stream; no other word is accepted.
enum class StreamFormat : std::uint8_t { Sse, Json };

inline constexpr std::array<std::string_view, 2> kStreamFormatWords = {"sse", "json"};

// The optional form is Opt<StreamFormatKind>: null gives none.
struct StreamFormatKind {
  using value_type = StreamFormat;
  static constexpr std::string_view expecting = "enum StreamFormat";
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, StreamFormat& out);
  static json::Value dump(StreamFormat format) { return json::Value::text(format == StreamFormat::Sse ? "Sse" : "Json"); }
};

struct StreamingConfig {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/streaming_config.def"
  friend bool operator==(const StreamingConfig&, const StreamingConfig&) = default;
};

template <>
struct RecordTraits<StreamingConfig> {
  using Self = StreamingConfig;
  static constexpr std::string_view name = "StreamingConfig";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/streaming_config.def"
  >;
};

// Flag (index 0) or Config (index 1).
using Streaming = std::variant<bool, StreamingConfig>;

// The optional form is Opt<StreamingKind>: null gives none.
struct StreamingKind {
  using value_type = Streaming;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, Streaming& out);
  static json::Value dump(const Streaming& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return json::Value::boolean(*flag);
    return dump_record(std::get<StreamingConfig>(value));
  }
};

// The field number of a streaming mapping key (0 to 4), or 5 for a key the mapping does not name.
std::size_t streaming_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
