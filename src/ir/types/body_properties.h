// The fields of a body model as endpoint parameters, the three orders in which they can be listed, and
// whether a type reaches a model, a discriminated union or a union alias.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ir/types/type_definition.h"
#include "ir/types/lowering_state.h"
#include "ir/types/body_property.h"

namespace tolvane::ir {

// Appends the model's records, then its bases' (depth first); a model already visited adds nothing.
void collect_body_properties(const Model& model, std::string_view body_name,
                             const std::vector<TypeDefinition>& definitions, std::set<std::string>& visited,
                             std::vector<BodyProperty>& out);

// The definitions of a list that does not change, by type name: each name's in list order. The list must outlive
// the index.
class DefinitionsByName {
 public:
  explicit DefinitionsByName(const std::vector<TypeDefinition>& definitions);
  const std::vector<const TypeDefinition*>& named(std::string_view name) const;

 private:
  std::unordered_map<std::string_view, std::vector<const TypeDefinition*>> by_name_;
};

// Through Optional, List, Set, Dict values and Union members to a Named model, discriminated union or union
// alias. `visited` stops repeated names and comes back as it was given.
bool references_complex_type_in(const TypeRef& type, const std::vector<TypeDefinition>& definitions,
                                std::vector<std::string>& visited);

// The same with a fresh visited list.
bool references_complex_type(const TypeRef& type, const std::vector<TypeDefinition>& definitions);
// The same over indexed definitions.
bool references_complex_type(const TypeRef& type, const DefinitionsByName& definitions);

// Over the definitions made before the operation, then over the operation's own.
bool is_complex_type(const OperationLoweringContext& context, const TypeRef& type);

// A model's required fields, then its optional ones, then its bases the same way.
void append_body_order(const Model& model, const std::vector<TypeDefinition>& definitions,
                       std::set<std::string>& visited, std::vector<std::string>& out);
// Bases first, depth first, then the model's own fields.
void append_inheritance_order(const Model& model, const std::vector<TypeDefinition>& definitions,
                              std::set<std::string>& visited, std::vector<std::string>& out);
// For each direct base its own fields and then its bases', then the model's own fields.
void declaration_order_with_bases(const Model& model, const std::vector<TypeDefinition>& definitions,
                                  std::vector<std::string>& out);
void append_own_then_bases(const Model& model, const std::vector<TypeDefinition>& definitions,
                           std::set<std::string>& visited, std::vector<std::string>& out);
std::set<std::string> seen_set_with(std::string_view name);

// The body model's records (through an alias of a Named target), each with its positions in the three
// orders; none when no model has that name.
std::optional<std::vector<BodyProperty>> flatten_body_model(std::string_view type_name,
                                                            const std::vector<TypeDefinition>& definitions);

// The records a body inherits from an allOf base that lowered to a discriminated union (its discriminator maps to
// the body), read as the plain model the base was declared as: the discriminant as a required string, with the
// body's own discriminant value as its example, then the fields the variants share. None for any other name.
std::optional<std::vector<BodyProperty>> union_base_body_properties(std::string_view union_name,
                                                                    std::string_view body_name,
                                                                    const std::vector<TypeDefinition>& definitions);

}  // namespace tolvane::ir
