// Named type definitions of the SDK and the two states in which the type lowering collects them.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "ir/types/type_ref.h"
#include "json/ordered_map.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// A name for a type: the name it is written and referred to by, the file stem of its module, its docstring.
// The variants other than Alias gain their own members with the lowering steps that build them.
struct Model {
  std::string type_name;
  std::string module_name;
  std::optional<std::string> docstring;
  friend bool operator==(const Model&, const Model&) = default;
};

// A name that stands for another type; a union target makes it an (undiscriminated) union alias.
struct Alias {
  std::string type_name;
  std::string module_name;
  std::optional<std::string> docstring;
  TypeRef target;
  friend bool operator==(const Alias&, const Alias&) = default;
};

struct Enum {
  std::string type_name;
  std::string module_name;
  std::optional<std::string> docstring;
  friend bool operator==(const Enum&, const Enum&) = default;
};

struct DiscriminatedUnion {
  std::string type_name;
  std::string module_name;
  std::optional<std::string> docstring;
  friend bool operator==(const DiscriminatedUnion&, const DiscriminatedUnion&) = default;
};

// In tag order.
using TypeDefinition = std::variant<Model, Alias, Enum, DiscriminatedUnion>;

const std::string& type_name_of(const TypeDefinition& definition);
const std::string& module_name_of(const TypeDefinition& definition);
const std::optional<std::string>& docstring_of(const TypeDefinition& definition);

using ComponentSchemas = json::OrderedMap<std::string, openapi::Schema>;

// The lowering of the document's named schemas. Definitions are appended in creation order and never
// reordered; a step removes only definitions it created itself in the same call.
struct LoweringState {
  explicit LoweringState(const ComponentSchemas& schemas) : component_schemas(&schemas) {}

  // A fresh state that shares this one's component schemas; a step builds into it and appends its
  // definitions to the parent's on success.
  LoweringState scoped() const { return LoweringState(*component_schemas); }

  std::vector<TypeDefinition> definitions;
  std::vector<std::string> names_in_progress;
  const ComponentSchemas* component_schemas;
  // Type name to the property that the model of that type leaves out.
  std::map<std::string, std::string> omitted_properties;
  // The type names of the models under construction.
  std::set<std::string> built_model_names;
};

// The lowering of one operation's inline types.
struct OperationLoweringContext {
  std::vector<TypeDefinition> definitions;
  // Component names whose inline lowering is under way, innermost last.
  std::vector<std::string> names_in_progress;
  // The definitions made before this operation.
  const std::vector<TypeDefinition>* earlier_definitions = nullptr;
  // Absent where the caller has none; each step says what it does then.
  const ComponentSchemas* component_schemas = nullptr;
};

// Appends an Alias to the state's definitions and returns it. Checks nothing: a repeated name gives a
// second definition.
const Alias& push_alias(LoweringState& state, std::string type_name, std::string module_name, TypeRef target,
                        std::optional<std::string> docstring);

}  // namespace tolvane::ir
