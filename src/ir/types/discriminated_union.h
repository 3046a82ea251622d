// A union told apart by one discriminant property: a shared base class and one class per variant.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ir/types/model.h"

namespace tolvane::ir {

struct DiscriminatedVariant {
  // The position of the discriminant among the target's properties in field order; none when the target
  // lacks it and for a value wrapper.
  std::optional<std::uint64_t> discriminant_index;
  std::string class_name;
  std::string value;               // the discriminant value
  std::vector<ModelField> fields;  // without the discriminant
  std::optional<std::string> referenced_type;  // the component type the variant stands on
  std::optional<std::string> docstring;        // the union's
  bool value_wrapper = false;                  // wraps a non-object target in a single field "value"
  friend bool operator==(const DiscriminatedVariant&, const DiscriminatedVariant&) = default;
};

struct DiscriminatedUnion {
  std::string type_name;
  std::string module_name;
  std::string discriminant;  // wire name of the discriminant property
  std::vector<DiscriminatedVariant> variants;
  std::vector<std::string> variant_models;  // one per variant: the model it stands on
  std::vector<ModelField> base_fields;
  std::optional<std::string> discriminant_property_name;  // the declared Python name of the discriminant
  // Underscores put behind the discriminant's Python name, so that it hides no type its variants' fields read.
  std::string discriminant_escape;
  std::optional<std::string> docstring;
  // The variant's discriminant has no default, so a payload without it is not taken for the variant.
  bool discriminant_required = false;
  // Some member's schema leaves the discriminant out of `required`, so a payload may come without it, which
  // pydantic's discriminator refuses: the union is written without it, each variant told apart by its literal tag
  // and given that tag as its default.
  bool discriminant_may_be_absent = false;
  // A shared field leads back to the union: the shared fields count among every variant's references, so that the
  // types on that cycle are imported late and resolved as a variant's own field's would be.
  bool base_fields_on_cycles = false;
  friend bool operator==(const DiscriminatedUnion&, const DiscriminatedUnion&) = default;
};

// The Python name of the discriminant field of every variant class: the declared name, else the wire name, with
// its escape.
std::string discriminant_python_name(const DiscriminatedUnion& union_type);

// The union's base fields that a variant class inherits and must be given: required, not optional, and neither the
// discriminant nor a field the variant declares again.
std::vector<const ModelField*> inherited_required_fields(const DiscriminatedUnion& union_type,
                                                         const DiscriminatedVariant& variant);

// The type names a variant's fields refer to: its own fields', after the shared fields' where those count in cycles.
std::vector<std::string> variant_reference_names(const DiscriminatedUnion& union_type,
                                                 const DiscriminatedVariant& variant);

}  // namespace tolvane::ir
