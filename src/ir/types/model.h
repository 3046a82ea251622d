// An object model of the SDK (a Python class with fields and base classes) and one field of it.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ir/types/example_literal.h"
#include "ir/types/type_ref.h"

namespace tolvane::ir {

// One property of an object schema as a model field.
struct ModelField {
  std::string wire_name;    // the property key as written in JSON
  std::string python_name;  // the attribute name, from the override when there is one
  std::optional<std::string> description;
  std::optional<ExampleLiteral> example;
  std::optional<std::string> name_override;  // the declared Python name, trimmed and non-empty
  // Never wrapped in Optional because of the flags below.
  TypeRef type_ref = TypeRef::primitive(PrimitiveKind::Any);
  bool optional = false;                     // may be left out
  bool nullable = false;                     // may be null
  bool required = false;
  // Listed in `required` but writeOnly: answers never carry it, so the model may go without it, while a request
  // must send it; `optional_in_requests` is whether a request may leave it out (or send null) all the same.
  bool required_in_requests = false;
  bool optional_in_requests = false;
  bool closed_empty_object = false;
  bool deprecated = false;
  bool named_apart = false;  // the Python name took underscores to keep apart from an earlier field's
  // The wire name gives no Python name ("", "$", "*"): the name spells its marks ("empty", "dollar", "asterisk").
  bool named_from_marks = false;
  // The type is a union that pydantic tells apart by its discriminator, whose annotation carries a pydantic Field
  // of its own: pydantic 1 refuses a second one given as the field's value.
  bool type_carries_field = false;
  friend bool operator==(const ModelField&, const ModelField&) = default;
};

// An object model. `type_name` is the class name.
struct Model {
  std::string type_name;
  std::string module_name;
  std::vector<std::string> bases;  // base class type names
  // The base names whose schema refers back to this model's own type name, in base order.
  std::vector<std::string> cyclic_bases;
  std::vector<ModelField> fields;
  std::optional<std::string> docstring;
  // The keys of the schema's example object; ordered so that every walk over them is fixed.
  std::set<std::string> example_keys;
  // The model holds the fields of an allOf of so many parts that a class with them all as bases would take too
  // long to create: its bases are flattened into it.
  bool wide_all_of_flattened = false;
  friend bool operator==(const Model&, const Model&) = default;
};

}  // namespace tolvane::ir
