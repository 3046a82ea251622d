// The path, query and header parameters of an endpoint, and the headers it always sends.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ir/types/example_literal.h"
#include "ir/types/type_ref.h"
#include "ir/types/wire_style.h"

namespace tolvane::ir {

struct PathParameter {
  std::string name;  // the wire name
  std::string python_name;
  std::optional<std::string> description;
  std::optional<ExampleLiteral> example;
  TypeRef type_ref = TypeRef::primitive(PrimitiveKind::Str);
  bool ref_has_pattern = false;  // the schema refers to a component that declares a pattern
  bool complex_value = false;    // the type reaches a model or union and is not scalar
  bool undeclared = false;       // added for a placeholder of the path that no parameter declares
  std::optional<WireStyle> wire_style = std::nullopt;  // a label or matrix style, or an object in the simple style
  friend bool operator==(const PathParameter&, const PathParameter&) = default;
};

struct QueryParameter {
  std::string name;
  std::string python_name;
  std::optional<std::string> default_value;  // a Python literal of the default extension
  std::optional<ExampleLiteral> example;
  std::optional<std::string> description;
  TypeRef type_ref = TypeRef::primitive(PrimitiveKind::Str);
  bool required = false;
  bool nullable = false;
  bool complex_value = false;
  bool comma_separated = false;  // a list sent as one comma-joined value
  bool non_null_array = false;
  bool array_or_scalar = false;
  bool primitive = false;
  std::optional<PrimitiveKind> date_kind;  // DateTime or Date behind a reference
  std::optional<WireStyle> wire_style = std::nullopt;     // an object, or an array joined by a delimiter
  bool shares_wire_key = false;  // may send a key another query parameter of the operation sends too
  friend bool operator==(const QueryParameter&, const QueryParameter&) = default;
};

struct HeaderParameter {
  std::string name;  // as written in the document
  std::string python_name;
  std::optional<std::string> description;
  std::optional<ExampleLiteral> example;
  TypeRef type_ref = TypeRef::primitive(PrimitiveKind::Str);
  bool required = false;
  bool is_enum = false;  // the values form a closed set of strings
  std::optional<WireStyle> wire_style = std::nullopt;  // an object in the simple style
  std::optional<std::string> default_value = std::nullopt;  // the Python literal of an optional header's default
  friend bool operator==(const HeaderParameter&, const HeaderParameter&) = default;
};

// Whether two of the query parameters (or of a form's properties) may send the same key, so that their fields
// cannot be one dict literal.
template <typename Items>
bool shares_wire_keys(const Items& items) {
  return std::any_of(items.begin(), items.end(), [](const auto& item) { return item.shares_wire_key; });
}

// A header the endpoint always sends with a fixed value.
struct ConstantHeader {
  std::string name;
  std::string value;
  friend bool operator==(const ConstantHeader&, const ConstantHeader&) = default;
};

}  // namespace tolvane::ir
