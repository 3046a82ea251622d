// Named type definitions of the SDK.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ir/types/type_ref.h"
#include "ir/types/discriminated_union.h"
#include "ir/types/enum_definition.h"
#include "ir/types/model.h"

namespace tolvane::ir {

// A name that stands for another type; a union target makes it an (undiscriminated) union alias.
struct Alias {
  std::string type_name;
  std::string module_name;
  std::optional<std::string> docstring;
  TypeRef target;
  friend bool operator==(const Alias&, const Alias&) = default;
};

// One named type of the SDK, in tag order. Every variant has `type_name`, `module_name` (snake_name of the
// type name) and `docstring`.
using TypeDefinition = std::variant<Model, Alias, Enum, DiscriminatedUnion>;

const std::string& type_name_of(const TypeDefinition& definition);
const std::string& module_name_of(const TypeDefinition& definition);

// Whether two definitions differ in what they are rather than in what documents them (docstrings, descriptions,
// examples, deprecation): definitions that differ in documentation alone admit the same payloads and build the
// same requests, so either one written serves both.
bool differ_beyond_documentation(const TypeDefinition& a, const TypeDefinition& b);

}  // namespace tolvane::ir
