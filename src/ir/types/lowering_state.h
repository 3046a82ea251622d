// The two states in which the type lowering collects type definitions: one for the document's named
// schemas, one per operation for its inline types.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/departure_options.h"
#include "ir/types/type_definition.h"
#include "json/ordered_map.h"
#include "openapi/model/schema.h"
#include "openapi/query/ref_chain_nullness.h"

namespace tolvane::ir {

using ComponentSchemas = json::OrderedMap<std::string, openapi::Schema>;

class ReferenceReach;
class DefinitionsByName;
class LoweringApart;

// The property names of a composition's members that its variants are named after: for each property name, how many
// of the members it is looked for in have it.
struct VariantNameCounts {
  std::span<const openapi::Schema> members;
  std::unordered_map<std::string, std::size_t> counts;
};

// A hash of a list of enum values.
struct ValueListHash {
  std::size_t operator()(const std::vector<std::string>& values) const;
};

// What one lowering on one thread remembers, shared by every state of it: each answer is pure within the lowering,
// so a state may take one that another state found.
struct MergeMemo {
  // Component schemas with their allOf merged, by component name and merge depth: without it a component referenced
  // by k bases on each of d levels is merged k^d times.
  std::map<std::pair<std::string, unsigned>, openapi::Schema> merged;
  // Which components lead to which through references, made on first use: asked for every model with a
  // base, a walk per model would cost the square of a chain's length.
  std::shared_ptr<const ReferenceReach> reference_reach;
  // Whether each component's chain of references reaches a schema that declares null, made on first use.
  std::optional<openapi::RefChainMemo> nullable_chains;
  // The members of the enums that their values alone name, by value list: a large document repeats the same lists
  // across its operations (a form property's enum in every endpoint that takes it).
  std::unordered_map<std::vector<std::string>, std::vector<EnumMember>, ValueListHash> enum_members_by_values;
  // The counts of the compositions whose variants are being named, innermost last (see VariantNameScope).
  std::vector<VariantNameCounts> variant_names;
};

// The lowering of the document's named schemas. Definitions are appended in creation order and never
// reordered; a step removes only definitions it created itself in the same call.
struct LoweringState {
  explicit LoweringState(const ComponentSchemas& schemas, std::shared_ptr<MergeMemo> memo = nullptr)
      : component_schemas(&schemas), merge_memo(memo ? std::move(memo) : std::make_shared<MergeMemo>()) {}

  std::vector<TypeDefinition> definitions;
  std::vector<std::string> names_in_progress;
  const ComponentSchemas* component_schemas;
  // Type name to the property that the model of that type leaves out.
  std::map<std::string, std::string> omitted_properties;
  // The type names of the models under construction.
  std::set<std::string> built_model_names;
  // The type names of the discriminated unions under construction: a union whose variants' fields lead back
  // to itself is not built a second time inside itself, which would never end.
  std::set<std::string> unions_in_progress;
  // How many property types are being lowered inside one another. Inherited properties and references into
  // components can make a document's inline schemas unfold without end under ever longer names; past a fixed
  // nesting no deeper definition is made.
  unsigned property_depth = 0;
  std::shared_ptr<MergeMemo> merge_memo;
  // Which departures from the reference's output the lowering takes.
  base::DepartureOptions departures;
  // Where this state lowers one component apart from the components before it, what it asks of them.
  const LoweringApart* apart = nullptr;
};

// The lowering of one operation's inline types (also called the inline lowering context).
struct OperationLoweringContext {
  std::vector<TypeDefinition> definitions;
  // The full `$ref` texts whose inline lowering is under way, innermost last; a reference already here gives
  // its Named type instead of a second lowering.
  std::vector<std::string> names_in_progress;
  // The type names of the allOf bases whose fields an inline object is reading, innermost last: a base whose
  // fields hold an allOf of that same base would otherwise read them again without end.
  std::vector<std::string> bases_in_progress;
  // How many inline schemas deep the lowering is, so that a schema that unfolds forever stops.
  unsigned inline_depth = 0;
  // The definitions made before this operation.
  const std::vector<TypeDefinition>* earlier_definitions = nullptr;
  // The same by type name, where the caller has them indexed.
  const DefinitionsByName* earlier_by_name = nullptr;
  // Absent where the caller has none; each step says what it does then.
  const ComponentSchemas* component_schemas = nullptr;
  // Shared by the scoped states the context's steps create; made on first use when the caller gives none.
  std::shared_ptr<MergeMemo> merge_memo;
  // Handed to the scoped states.
  base::DepartureOptions departures;
};

// A fresh state over the context's component schemas (which the caller has checked are present).
LoweringState scoped_state(OperationLoweringContext& context);

// The context's memo, made on first use.
MergeMemo& memo_of(OperationLoweringContext& context);

// The memo of reference chains' nullness over the state's component schemas, made on first use.
openapi::RefChainMemo* nullable_chains(const LoweringState& state);
// The same over the context's, made on first use; none where the context has no component schemas.
openapi::RefChainMemo* nullable_chains(OperationLoweringContext& context);

// Appends an Alias to the state's definitions and returns it. Checks nothing: a repeated name gives a
// second definition.
const Alias& push_alias(LoweringState& state, std::string type_name, std::string module_name, TypeRef target,
                        std::optional<std::string> docstring);

}  // namespace tolvane::ir
