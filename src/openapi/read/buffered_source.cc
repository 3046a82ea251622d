// The buffered-content source: scalar rules, key rules and messages.
#include "openapi/read/buffered_source.h"

#include "platform/utf8.h"

namespace tolvane::openapi {

using Kind = BufferedNode::Kind;

// Reads shapes, scalars and record keys out of a node that is already in memory, choosing by its
// kind. The methods are const and consume nothing, so one node can be read again by another
// attempt. A read either fills its output and returns an empty status, or returns an error worded
// from describe() of the node. Kinds are not converted into each other, so the text "5" is no
// number and the number 1 is no boolean.
Shape BufferedSource::shape(Value value) const {
  switch (value->kind) {
    case Kind::Unit: return Shape::Null;
    case Kind::Map: return Shape::Mapping;
    case Kind::Seq: return Shape::Sequence;
    default: return Shape::Scalar;
  }
}

ReadStatus BufferedSource::read_text(Value value, std::string& out) const {
  if (value->kind == Kind::Text) {
    out = value->text;
    return {};
  }
  // Bytes use the same `text` member as Text but may hold anything, so they are checked as UTF-8
  // before they become a string. Bad bytes are an invalid value, not an invalid type.
  if (value->kind == Kind::Bytes) {
    if (!platform::is_valid_utf8(value->text))
      return fail(value, messages::invalid_value(describe(*value), "a string"));
    out = value->text;
    return {};
  }
  return fail(value, messages::invalid_type(describe(*value), "a string"));
}

ReadStatus BufferedSource::read_bool(Value value, bool& out) const {
  if (value->kind != Kind::Bool) return fail(value, messages::invalid_type(describe(*value), "a boolean"));
  out = value->boolean;
  return {};
}

ReadStatus BufferedSource::read_u64(Value value, std::uint64_t& out) const {
  if (value->kind == Kind::Unsigned) {
    out = value->unsigned_value;
    return {};
  }
  if (value->kind == Kind::Signed) {
    // A signed 5 reads as 5, while -1 is an invalid value. With negatives gone, the cast below
    // cannot wrap.
    if (value->signed_value < 0) return fail(value, messages::invalid_value(describe(*value), "u64"));
    out = static_cast<std::uint64_t>(value->signed_value);
    return {};
  }
  return fail(value, messages::invalid_type(describe(*value), "u64"));
}

ReadStatus BufferedSource::record_key(Key& key, std::size_t (*find)(std::string_view), std::size_t fields,
                                      std::size_t& index) const {
  switch (key->kind) {
    case Kind::Text:
    case Kind::Bytes:
      index = find(key->text);
      return {};
    case Kind::Unsigned:
      // A number at or past the field count becomes `fields`, one past the last index: with 3
      // fields, key 2 stays 2 and key 7 gives 3. Comparing before the cast keeps a large number
      // from being cut down to a valid index.
      index = key->unsigned_value < fields ? static_cast<std::size_t>(key->unsigned_value) : fields;
      return {};
    default:
      return fail_key(key, messages::invalid_type(describe(*key), "field identifier"));
  }
}

ReadStatus BufferedSource::read_any_scalar(Value value, std::string_view expecting, TypedScalar& out) const {
  out = TypedScalar{};
  switch (value->kind) {
    case Kind::Unit: out.kind = TypedScalar::Kind::Null; return {};
    case Kind::Bool: out.kind = TypedScalar::Kind::Bool; out.boolean = value->boolean; return {};
    case Kind::Unsigned:
      out.kind = TypedScalar::Kind::Unsigned;
      out.unsigned_value = value->unsigned_value;
      return {};
    case Kind::Signed: out.kind = TypedScalar::Kind::Signed; out.signed_value = value->signed_value; return {};
    case Kind::Float: out.kind = TypedScalar::Kind::Float; out.float_value = value->float_value; return {};
    case Kind::Text: out.kind = TypedScalar::Kind::Text; out.text = value->text; return {};
    // Bytes, Seq and Map end here, with `out` already reset to its defaults.
    default: return type_error(value, expecting);
  }
}

ReadError BufferedSource::record_shape_error(Value value, std::string_view record_name) const {
  std::string expected = "struct ";
  expected.append(record_name);
  return fail(value, messages::invalid_type(describe(*value), expected));
}

}  // namespace tolvane::openapi
