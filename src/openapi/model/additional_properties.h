// A schema's `additionalProperties`: a boolean, or a whole schema.
#pragma once

#include <variant>

#include "json/value.h"
#include "openapi/model/box.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/untagged_variant.h"

namespace tolvane::openapi {

struct Schema;

// A record read by the record rule of the source (a mapping by keys; a sequence by position where the
// source allows it) in its own allocation.
template <class R>
struct BoxedRecord {
  using value_type = Box<R>;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, Box<R>& out);
  static json::Value dump(const Box<R>& box) { return box ? dump_record(*box) : json::Value::null(); }
};

// `Bool` (index 0) or `Schema` (index 1). Tried in that order on a buffered copy; any failure inside the
// schema, however deep, only makes that shape fail, and the form reports its own message.
using AdditionalPropertiesKind = UntaggedVariant<"AdditionalProperties", Bool, BoxedRecord<Schema>>;
using AdditionalProperties = AdditionalPropertiesKind::value_type;
inline constexpr std::size_t kAdditionalPropertiesBool = 0;
inline constexpr std::size_t kAdditionalPropertiesSchema = 1;

}  // namespace tolvane::openapi
