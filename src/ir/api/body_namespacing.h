// Where the types that flattened request bodies need are generated: a type that only such bodies reach (and at
// most one of their fields names directly) moves to the types package of the sub-client that owns the
// operation; a type that only bodies without a JSON operation reach is not generated at all.
#pragma once

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "ir/api/lowered_api.h"
#include "ir/api/ordered_names.h"
#include "ir/types/type_definition.h"
#include "openapi/model/open_api.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

// In variant order, for each variant that stands on no component type, the union's type name followed by
// pascal_case of the variant's discriminant value: types the union refers to without naming them in a field.
std::vector<std::string> inline_variant_type_names(const DiscriminatedUnion& union_definition);

// The type names a definition refers to: the field types of a model, the target of an alias, the field types of
// every variant of a discriminated union and its inline variant type names; an enum refers to nothing. Base
// models and a union's base fields are not references here.
std::set<std::string> definition_references(const TypeDefinition& definition);

// Appends the namespaced copies to `namespaced` and returns the names that leave the root definitions. The
// flattened body names are visited in the given order; the definitions are only read.
std::unordered_set<std::string> namespace_body_types(const openapi::OpenApi& document,
                                                     const std::vector<TypeDefinition>& definitions,
                                                     const OrderedNames& flattened_body_names,
                                                     std::vector<NamespacedType>& namespaced,
                                                     openapi::OwnNamingExtensions own);

}  // namespace tolvane::ir
