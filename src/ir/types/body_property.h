// A model field flattened into an endpoint parameter.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "ir/types/example_literal.h"
#include "ir/types/type_ref.h"
#include "ir/types/wire_style.h"

namespace tolvane::ir {

// The order position of a wire name that an order does not list.
inline constexpr std::uint64_t kNotInOrder = std::numeric_limits<std::uint64_t>::max();

struct BodyProperty {
  std::string wire_name;
  std::string python_name;
  std::optional<std::string> description;
  std::optional<std::string> content_type;      // a multipart part's media type
  std::optional<std::string> collision_prefix;  // prefixed to the python name when it collides
  std::optional<ExampleLiteral> example;
  TypeRef type_ref = TypeRef::primitive(PrimitiveKind::Any);
  std::uint64_t order_a = 0;  // body order: required fields before optional ones, bases first
  std::uint64_t order_b = 0;  // inheritance order
  std::uint64_t order_c = 0;  // declaration order
  bool is_optional = false;
  bool is_nullable_read_only = false;
  bool is_required = false;
  bool is_complex = false;
  bool is_file = false;
  bool is_json_part = false;
  // A multipart file because its string's contentMediaType names a binary media type (and no contentEncoding
  // makes it text), where a format would have said so.
  bool file_by_media_type = false;
  // A string of application/octet-stream (or an array of them) that its contentEncoding makes text: a text field
  // where the media type alone would make a file.
  bool text_by_encoding = false;
  // A multipart union of one scalar and null whose encoding gives a type that is not JSON: sent as the scalar's
  // text, where its composition alone would make it a JSON part.
  bool nullable_scalar_text = false;
  // A URL-encoded form property whose encoding asks for the deepObject style and whose value may be an object or
  // an array: sent as bracketed fields ("a[b][0]=v"), not as one field of JSON text.
  bool is_deep_object = false;
  // A URL-encoded form property whose encoding gives another style or an explode that changes how its object or
  // array is sent: its fields are written in that style.
  std::optional<WireStyle> wire_style = std::nullopt;
  // A URL-encoded form property that may send a key another property sends too (an object spread into its members
  // by the form style with explode, beside a property named as one of them).
  bool shares_wire_key = false;
  bool from_inline_body = false;
  bool is_closed_empty_object = false;
  bool is_deprecated = false;
  bool example_applied = false;
  bool example_from_schema = false;
  // Inherited through an allOf base that lowered to an alias or a discriminated union rather than a base model.
  bool inherited_through_lowered_base = false;
  // Required by the schema but read-only in an OpenAPI 3.0 document, where `required` binds responses only.
  bool read_only_not_required = false;
  // Required and admitting null: the argument defaults to None rather than OMIT, so the property is always sent.
  bool required_argument_admitting_null = false;
  friend bool operator==(const BodyProperty&, const BodyProperty&) = default;
};

// Whether the multipart part declares a JSON media type (application/json, "+json" and the like).
bool declares_json_content_type(const BodyProperty& property);

}  // namespace tolvane::ir
