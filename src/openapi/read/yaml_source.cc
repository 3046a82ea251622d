// The YAML source: null tests, the text, boolean and count rules, raw values and buffered capture.
#include "openapi/read/yaml_source.h"

#include <cmath>

#include "openapi/model/shown_value.h"
#include "platform/utf8.h"

namespace tolvane::openapi {
namespace {

// Turns YAML nodes into text, booleans, counts, raw JSON values and buffered trees. Untagged text
// and keys are copied as written; other scalars mostly go through type_scalar_of, which types them
// by tag, plainness and text, and the reader then accepts the result or names it in an error. Raw
// reading and capture recurse through sequences and, by way of read_entries, mappings. The first
// failure ends a read and carries a node's position. The source's own fields are not touched here,
// so the reads need no order among themselves.
std::string describe_typed(const TypedScalar& s) {
  switch (s.kind) {
    case TypedScalar::Kind::Null: return shown::null_value();
    case TypedScalar::Kind::Bool: return shown::boolean(s.boolean);
    case TypedScalar::Kind::Unsigned: return shown::integer(s.unsigned_value);
    case TypedScalar::Kind::Signed: return shown::integer(s.signed_value);
    case TypedScalar::Kind::Float:
      // A non-finite float is presented as its canonical text, as in raw values and buffered content.
      if (!std::isfinite(s.float_value)) return shown::string(canonical_non_finite(s.float_value));
      return shown::floating(s.float_value);
    case TypedScalar::Kind::Text: return shown::string(s.text);
  }
  // Reached only for a kind outside the cases above, and gives an empty text.
  return {};
}

}  // namespace

ReadError from_yaml_error(const yaml::Error& error) {
  return ReadError{error.message, error.mark.line, error.mark.column};
}

// The node passed in decides the position shown, so a bad key is reported at the key and a bad
// entry at its value.
ReadError YamlSource::fail(Value value, std::string message) const {
  yaml::Mark mark = value.mark();
  return ReadError{std::move(message), mark.line, mark.column};
}

// The record's name is ignored: the message is the one read_map gives for a node that is not a
// mapping.
ReadError YamlSource::record_shape_error(Value value, std::string_view) const {
  return fail(value, messages::expected("mapping start"));
}

bool YamlSource::is_null(Value value, NullRole role) const {
  if (!value.is_scalar()) return false;
  TagKind tag = classify_tag(value.tag());
  // Tested before plainness, so a null-tagged scalar is null even when quoted and whatever its
  // text.
  if (tag == TagKind::Null) return true;
  if (!value.is_plain()) return false;
  // The text role is the narrower one: a timestamp-tagged scalar in a null form is null for other
  // roles but not for this one.
  if (role == NullRole::Text) return tag == TagKind::None && is_strict_null_form(value.text());
  return (tag == TagKind::None || tag == TagKind::Timestamp || tag == TagKind::Angle) && is_null_form(value.text());
}

Shape YamlSource::shape(Value value) const {
  if (value.is_mapping()) return Shape::Mapping;
  if (value.is_sequence()) return Shape::Sequence;
  return is_null(value, NullRole::Other) ? Shape::Null : Shape::Scalar;
}

// On failure out is left untouched and the typing's own message is given the node's position.
ReadStatus YamlSource::type_scalar_of(Value value, TypedScalar& out) const {
  ScalarTyping typing = type_scalar(value.tag(), value.is_plain(), value.text());
  if (!typing.value) return fail(value, std::move(typing.error));
  out = std::move(*typing.value);
  return {};
}

std::string YamlSource::describe_node(Value value) const {
  if (value.is_sequence()) return shown::sequence();
  if (value.is_mapping()) return shown::map();
  ScalarTyping typing = type_scalar(value.tag(), value.is_plain(), value.text());
  // A description has to succeed even for a scalar that cannot be typed, so such a scalar is shown
  // by its raw text.
  if (!typing.value) return shown::string(value.text());
  return describe_typed(*typing.value);
}

// Untagged text is never typed, so a plain 007 is read as "007" and not as the number 7.
ReadStatus YamlSource::read_text(Value value, std::string& out) const {
  if (!value.is_scalar()) return fail(value, messages::expected("string scalar"));
  switch (classify_tag(value.tag())) {
    case TagKind::None:
      if (value.is_plain() && is_strict_null_form(value.text()))
        return fail(value, messages::invalid_type(shown::null_value(), "a string"));
      // Quoted scalars and plain ones that are not a strict null are text, just like those tagged
      // as strings.
      [[fallthrough]];
    case TagKind::Str:
    case TagKind::NonSpecific:
      out.assign(value.text());
      return {};
    default:
      break;
  }
  // A tagged scalar: binary gives its decoded text, the null tag is a null, other kinds are refused.
  TypedScalar typed;
  // Typing comes before the refusal, so malformed tagged content reports its typing error rather
  // than a wrong type.
  TOLVANE_READ_TRY(type_scalar_of(value, typed));
  if (classify_tag(value.tag()) == TagKind::Binary) {
    out = std::move(typed.text);
    return {};
  }
  return fail(value, messages::invalid_type(describe_typed(typed), "a string"));
}

// An untagged null is refused with wording for keys; tagged keys and collections take read_text's
// rules and messages.
ReadStatus YamlSource::read_key_text(Key key, std::string& out) const {
  if (key.is_scalar() && !key.has_tag()) {
    if (key.is_plain() && is_strict_null_form(key.text()))
      return fail(key, messages::invalid_type(shown::null_value(), "a string key"));
    out.assign(key.text());
    return {};
  }
  return read_text(key, out);
}

ReadStatus YamlSource::record_key(Key& key, std::size_t (*find)(std::string_view), std::size_t,
                                  std::size_t& index) const {
  // The common case, an untagged key, is matched without a copy.
  if (key.is_scalar() && !key.has_tag() && !(key.is_plain() && is_strict_null_form(key.text()))) {
    index = find(key.text());
    return {};
  }
  // A tagged key may have to be decoded, so its text needs a string of its own before the lookup.
  std::string text;
  TOLVANE_READ_TRY(read_key_text(key, text));
  index = find(text);
  return {};
}

ReadStatus YamlSource::read_bool(Value value, bool& out) const {
  if (!value.is_scalar()) return fail(value, messages::invalid_type(describe_node(value), "a boolean"));
  TagKind tag = classify_tag(value.tag());
  // A quoted scalar without a tag is not a boolean, but one with the boolean tag is parsed even
  // when quoted.
  if (tag == TagKind::Bool || (tag == TagKind::None && value.is_plain())) {
    if (auto b = parse_strict_bool(value.text())) {
      out = *b;
      return {};
    }
    return fail(value, std::string(scalar_messages::kInvalidBool));
  }
  TypedScalar typed;
  // Run only for its error: a scalar that types well is still refused below.
  TOLVANE_READ_TRY(type_scalar_of(value, typed));
  return fail(value, std::string(scalar_messages::kInvalidBool));
}

ReadStatus YamlSource::read_u64(Value value, std::uint64_t& out) const {
  if (!value.is_scalar()) return fail(value, messages::invalid_type(describe_node(value), "u64"));
  TypedScalar typed;
  TOLVANE_READ_TRY(type_scalar_of(value, typed));
  switch (typed.kind) {
    case TypedScalar::Kind::Unsigned:
      out = typed.unsigned_value;
      return {};
    case TypedScalar::Kind::Signed:
      // A signed 5 is accepted as 5, while -5 is an invalid value rather than an invalid type,
      // being an integer out of range.
      if (typed.signed_value >= 0) {
        out = static_cast<std::uint64_t>(typed.signed_value);
        return {};
      }
      return fail(value, messages::invalid_value(describe_typed(typed), "u64"));
    default:
      return fail(value, messages::invalid_type(describe_typed(typed), "u64"));
  }
}

// Taken by value so that a text can be moved into the result.
json::Value raw_scalar_value(TypedScalar typed) {
  switch (typed.kind) {
    case TypedScalar::Kind::Null: return json::Value::null();
    case TypedScalar::Kind::Bool: return json::Value::boolean(typed.boolean);
    case TypedScalar::Kind::Unsigned: return json::Value::unsigned_integer(typed.unsigned_value);
    case TypedScalar::Kind::Signed: return json::Value::signed_integer(typed.signed_value);
    case TypedScalar::Kind::Float:
      // As in buffered content.
      return std::isfinite(typed.float_value) ? json::Value::floating(typed.float_value)
                                              : json::Value::text(canonical_non_finite(typed.float_value));
    case TypedScalar::Kind::Text: return json::Value::text(std::move(typed.text));
  }
  return json::Value::null();
}

ReadStatus YamlSource::read_raw(Value value, json::Value& out) const {
  return read_raw_noting(value, out, nullptr, false);
}

// Only this first call is outermost; nested calls pass false, so repeated keys deeper down are not
// noted.
ReadStatus YamlSource::read_raw(Value value, json::Value& out, json_text::RawReadNotes& notes) const {
  return read_raw_noting(value, out, &notes, true);
}

ReadStatus YamlSource::read_raw_noting(Value value, json::Value& out, json_text::RawReadNotes* notes,
                                       bool outermost) const {
  // Collections count as well as scalars, but keys do not: {a: [1, 2]} counts 4, for the mapping,
  // the sequence and its two items.
  if (notes != nullptr) ++notes->values;
  if (value.is_sequence()) {
    json::Array items;
    items.reserve(value.size());
    for (yaml::Node item : value.items()) {
      // The item is added first and filled in place; the nested read does not grow this array, so
      // the reference to its last element holds.
      items.emplace_back();
      TOLVANE_READ_TRY(read_raw_noting(item, items.back(), notes, false));
    }
    out = json::Value::array(std::move(items));
    return {};
  }
  if (value.is_mapping()) {
    json::Object members;
    members.reserve(value.size());
    TOLVANE_READ_TRY(read_entries(value, [&](Key& key, Value entry) -> ReadStatus {
      std::string name;
      TOLVANE_READ_TRY(read_key_text(key, name));
      // Must come before the name is moved into the map below. Unlike a repeated key, an extension
      // key is noted at any depth.
      if (notes != nullptr && name.starts_with("x-")) notes->extension_key = true;
      // Read in its place: a repeated key keeps its first place and takes the later value.
      const auto [place, added] = members.try_emplace(std::move(name));
      if (notes != nullptr && outermost && !added) notes->outermost_key_repeated = true;
      // For a: 1, b: 2, a: 3 the third read overwrites the first slot, giving a: 3, b: 2.
      return read_raw_noting(entry, place->second, notes, false);
    }));
    // Assigned only after all entries are read, so a failure leaves out as it was, though notes
    // may already have changed.
    out = json::Value::object(std::move(members));
    return {};
  }
  // Most scalars are untagged texts, quoted or plain words: their text is their value, without typing them.
  if (!value.has_tag() && (!value.is_plain() || is_plain_word(value.text()))) {
    out = json::Value::text(std::string(value.text()));
    return {};
  }
  TypedScalar typed;
  TOLVANE_READ_TRY(type_scalar_of(value, typed));
  out = raw_scalar_value(std::move(typed));
  return {};
}

// Collections are filled without clearing out first, so it must be a fresh node. Unlike raw
// reading, this keeps entries as a list of pairs, with repeated keys kept apart and keys of any
// shape.
ReadStatus YamlSource::capture_into(Value value, BufferedNode& out) const {
  if (value.is_sequence()) {
    out.kind = BufferedNode::Kind::Seq;
    // Sized up front because the loop writes by index.
    out.items.resize(value.size());
    std::size_t i = 0;
    for (yaml::Node item : value.items()) TOLVANE_READ_TRY(capture_into(item, out.items[i++]));
    return {};
  }
  if (value.is_mapping()) {
    out.kind = BufferedNode::Kind::Map;
    out.entries.reserve(value.size());
    return read_entries(value, [&](Key& key, Value entry) -> ReadStatus {
      // The pair is added before its key and value are read, so both are captured straight into
      // their final place.
      out.entries.emplace_back(BufferedNode{}, BufferedNode{});
      TOLVANE_READ_TRY(capture_into(key, out.entries.back().first));
      return capture_into(entry, out.entries.back().second);
    });
  }
  TypedScalar typed;
  TOLVANE_READ_TRY(type_scalar_of(value, typed));
  switch (typed.kind) {
    case TypedScalar::Kind::Null: out = BufferedNode::unit(); break;
    case TypedScalar::Kind::Bool: out = BufferedNode::of_bool(typed.boolean); break;
    case TypedScalar::Kind::Unsigned: out = BufferedNode::of_unsigned(typed.unsigned_value); break;
    case TypedScalar::Kind::Signed: out = BufferedNode::of_signed(typed.signed_value); break;
    case TypedScalar::Kind::Float:
      out = std::isfinite(typed.float_value) ? BufferedNode::of_float(typed.float_value)
                                             : BufferedNode::of_text(canonical_non_finite(typed.float_value));
      break;
    case TypedScalar::Kind::Text: out = BufferedNode::of_text(std::move(typed.text)); break;
  }
  return {};
}

ReadStatus YamlSource::capture(Value value, Captured& out) const {
  TOLVANE_READ_TRY(capture_into(value, out.owned));
  // Set only after a successful capture. It points into out itself, so it holds only while that
  // owned tree stays where it is.
  out.node = &out.owned;
  return {};
}

}  // namespace tolvane::openapi
