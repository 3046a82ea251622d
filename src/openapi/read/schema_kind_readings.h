// How the kinds of the schema's own parts are read (openapi/model/additional_properties.h, composition.h,
// required_list.h, schema_field_kinds.h, schema_properties.h, type_field.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "json/value.h"
#include "openapi/model/additional_properties.h"
#include "openapi/model/composition.h"
#include "openapi/model/required_list.h"
#include "openapi/model/schema_field_kinds.h"
#include "openapi/model/schema_properties.h"
#include "openapi/model/type_field.h"
#include "openapi/read/composition_reading.h"
#include "openapi/read/field_kinds.h"
#include "openapi/read/read_error.h"
#include "openapi/read/source_interface.h"

namespace tolvane::openapi {

// Reads the parts of a schema through whichever source is instantiated. Some kinds read straight
// from the source into their result, handing nested values to another kind. Others first take the
// whole value, as raw JSON or as buffered content, and decide its meaning from that copy, so a
// shape they tolerate cannot stop the source halfway. Errors from the source itself are passed up
// unchanged.
template <class R>
template <class Src>
ReadStatus BoxedRecord<R>::read(Src& src, SourceValue<Src> value, Box<R>& out) {
  return read_record(src, value, out.emplace());
}

template <class Src>
ReadStatus CompositionKind::read(Src& src, SourceValue<Src> value, std::vector<Schema>& out) {
  SourceDependent<Src, Captured> captured;
  TOLVANE_READ_TRY(src.capture(value, captured));
  // The forms are tried on the captured copy, because capture has already consumed the value. Only
  // the message of a failure is kept and raised again at `value`, so that the source can attach
  // its own position.
  if (ReadStatus status = read_composition_forms(*captured.node, out); status.failed())
    return src.fail(value, std::move(status.error().message));
  return {};
}

template <class Src>
ReadStatus RequiredListKind::read(Src& src, SourceValue<Src> value, RequiredList& out) {
  json::Value raw;
  TOLVANE_READ_TRY(src.read_raw(value, raw));
  // The conversion returns no status, so only reading the raw value can fail; an odd shape cannot.
  out = required_list_from_value(raw);
  return {};
}

template <class T, class Node>
template <class Src>
ReadStatus OptionalBoxedNode<T, Node>::read(Src& src, SourceValue<Src> value, value_type& out) {
  // Null empties the box, yet it must still be skipped: each read consumes its value exactly once,
  // and a streaming source would otherwise stay in front of the null.
  if (src.is_null(value, NullRole::Other)) {
    out.reset();
    return src.skip(value);
  }
  return Node::read(src, value, out.emplace());
}

// Only the capture can fail, and then `out` is untouched. The entries are read from the copy into
// a local map, so a fault in the third entry also drops the first two instead of leaving a partial
// result.
template <class Node>
template <class Src>
ReadStatus LenientDefsKind<Node>::read(Src& src, SourceValue<Src> value, value_type& out) {
  SourceDependent<Src, Captured> captured;
  TOLVANE_READ_TRY(src.capture(value, captured));
  SourceDependent<Src, BufferedSource> buffered;
  out.reset();
  SchemaMap defs;
  // An empty map counts like a failed one: both leave the box empty.
  if (Map<Node>::read(buffered, captured.node, defs).failed() || defs.empty()) return {};
  out.emplace(std::move(defs));
  return {};
}

template <class Src>
ReadStatus ExampleListKind::read(Src& src, SourceValue<Src> value, value_type& out) {
  json::Value raw;
  TOLVANE_READ_TRY(src.read_raw(value, raw));
  out = examples_from_value(std::move(raw));
  return {};
}

template <class Src>
ReadStatus DeprecatedKind::read(Src& src, SourceValue<Src> value, bool& out) {
  json::Value raw;
  TOLVANE_READ_TRY(src.read_raw(value, raw));
  // A value that is not a boolean, such as the text "true" or the number 1, reads as false and is
  // no error.
  out = raw.is_bool() && raw.as_bool();
  return {};
}

template <class Node>
template <class Src>
ReadStatus SchemaPropertiesKind<Node>::read(Src& src, SourceValue<Src> value, SchemaProperties& out) {
  out.values.clear();
  TOLVANE_READ_TRY(Map<Node>::read(src, value, out.values));
  // Set only once the map has been read, so `{}` ends as declared with no values. After a failure
  // `values` may hold the earlier entries and `declared` keeps what the caller passed in, so
  // callers should start from a fresh object.
  out.declared = true;
  return {};
}

template <class Src>
ReadStatus TypeExtensionKind::read(Src& src, SourceValue<Src> value, TypeExtension& out) {
  std::string text;
  TOLVANE_READ_TRY(src.read_text(value, text));
  // The match is exact: a different case or an extra space gives Unsupported, not an error.
  out = text == "literal<true>"    ? TypeExtension::True
        : text == "literal<false>" ? TypeExtension::False
                                   : TypeExtension::Unsupported;
  return {};
}

}  // namespace tolvane::openapi
