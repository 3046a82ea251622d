// The four ways an SDK method sends a request body, each with what its writer needs.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ir/types/body_property.h"
#include "ir/types/type_ref.h"

namespace tolvane::ir {

// One body value.
struct SingleBody {
  std::optional<std::string> content_type;  // absent for application/json
  std::optional<ExampleLiteral> example;
  TypeRef type_ref = TypeRef::primitive(PrimitiveKind::Any);
  bool required = false;
  bool complex = false;    // the type reaches a model or union
  bool described = false;  // the body is documented as one argument
  // The document requires the body and its schema admits null: None is sent as the JSON null, not left out.
  bool sends_null = false;
  friend bool operator==(const SingleBody&, const SingleBody&) = default;
};

// A JSON object flattened into method parameters, in property order.
struct InlineBody {
  std::vector<BodyProperty> properties;
  friend bool operator==(const InlineBody&, const InlineBody&) = default;
};

// Raw bytes sent with the given content type.
struct RawBytesBody {
  std::string content_type;
  // Read from a binary media type that describes its bytes with no schema (or an empty one).
  bool undescribed = false;
  friend bool operator==(const RawBytesBody&, const RawBytesBody&) = default;
};

// Form fields; multipart for multipart/form-data and multipart/related.
struct FormBody {
  std::vector<BodyProperty> properties;
  bool multipart = false;
  friend bool operator==(const FormBody&, const FormBody&) = default;
};

// Single, Inline, RawBytes or Form.
using EndpointBody = std::variant<SingleBody, InlineBody, RawBytesBody, FormBody>;

}  // namespace tolvane::ir
