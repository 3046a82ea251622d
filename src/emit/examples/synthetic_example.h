// Made-up example values for places without a usable declared example.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "emit/examples/example_value.h"
#include "ir/types/example_literal.h"

namespace tolvane::emit::examples {

// What a made-up value is made for: it changes the text of a string and one union rule.
struct ExampleHint {
  enum class Kind { Field, Argument, MapValue, Plain };
  Kind kind = Kind::Plain;
  std::string name;  // Field and Argument: a wire name, written as it stands

  static ExampleHint field(std::string name) { return {Kind::Field, std::move(name)}; }
  static ExampleHint argument(std::string name) { return {Kind::Argument, std::move(name)}; }
  static ExampleHint map_value() { return {Kind::MapValue, {}}; }
  static ExampleHint plain() { return {Kind::Plain, {}}; }
};

// Always a value; a recursive type ends in None where it would start again.
ExampleValue synthetic_example(ExampleContext& ctx, const ir::TypeRef& type, const ExampleHint& hint);
ExampleValue synthetic_named_example(ExampleContext& ctx, const std::string& name, const ExampleHint& hint);

// A constructor call of the model the type names, from its required fields by category; none when a field has no
// made-up value of its kind.
std::optional<ExampleValue> model_call_example(ExampleContext& ctx, const ir::TypeRef& type);

// The value of one constructor argument: its declared example when usable, else a made-up one.
ExampleValue field_example(ExampleContext& ctx, const ir::TypeRef& type, const std::string& wire_name,
                           const std::optional<ir::ExampleLiteral>& literal);

// The enum member of a discriminant value, and whether it needs the enum's import.
std::optional<std::pair<ExampleValue, bool>> discriminant_example(ExampleContext& ctx, const std::string& value,
                                                                  const std::string& enum_type_name);

// Through Optional and aliases: a named type being made up, or a union with such a member.
bool mentions_visiting_type(const ExampleContext& ctx, const ir::TypeRef& type);

}  // namespace tolvane::emit::examples
