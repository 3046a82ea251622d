// A media type of a `content` map (payload schema, streamed item schema, examples, multipart encodings and a
// method name of its own) and the encoding of one multipart part. A media type's schemas are schema objects
// only: a type word or a boolean in their place is refused.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"
#include "openapi/model/parameter_example.h"
#include "openapi/model/record_special_members.h"
#include "openapi/model/schema.h"

namespace tolvane::openapi {

struct Encoding {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/encoding.def"
  friend bool operator==(const Encoding&, const Encoding&) = default;
};

template <>
struct RecordTraits<Encoding> {
  using Self = Encoding;
  static constexpr std::string_view name = "Encoding";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/encoding.def"
  >;
};

struct MediaTypeDecl {
  TOLVANE_DECLARE_SPECIAL_MEMBERS(MediaTypeDecl);
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/media_type_decl.def"
  friend bool operator==(const MediaTypeDecl&, const MediaTypeDecl&) = default;
};

template <>
struct RecordTraits<MediaTypeDecl> {
  using Self = MediaTypeDecl;
  static constexpr std::string_view name = "MediaTypeDecl";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/media_type_decl.def"
  >;
};

// The field number of a media type key (0 to 6), or 7 for a key to skip.
std::size_t media_type_field_from_key(std::string_view key);
// The field number of an encoding key (0 or 1), or 2 for a key to skip.
std::size_t encoding_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
