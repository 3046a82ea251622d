// Where a document lets a payload hold null, and whether a type lets the parsed value be None: a null written
// anywhere a schema can say so reaches the type that parses it.
#pragma once

#include "ir/types/earlier_components.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// Whether an inline schema admits null, however it says so: `nullable`, "null" as its type or in a type list, a
// oneOf or anyOf member that admits null, or an allOf of which one member admits null and no other rules it
// out. A reference is left to the code that follows it, which knows what the component lowers to.
bool inline_schema_admits_null(const openapi::Schema& schema);

// The type with None admitted inside it where the schema's array items or map values admit null and the item or
// value type does not, at every depth; the type itself is left as it is.
TypeRef admit_null_within(const openapi::Schema& schema, TypeRef type, const SearchedDefinitions& definitions);

// Whether a field of the type needs to be made optional for the schema: it admits null and the type does not.
bool null_needs_optional(const openapi::Schema& schema, const TypeRef& type,
                         const SearchedDefinitions& definitions);

// admit_null_within, and the whole type made optional where the schema admits null and the type does not.
TypeRef admit_null(const openapi::Schema& schema, TypeRef type, const SearchedDefinitions& definitions);

// A component that is only a oneOf or anyOf, one of whose members refers to a component admitting null, takes None
// where its alias does not yet: the referred component's own type need not (a model, an enum, a list), since the
// places that refer to it directly make it optional. Called once every component is lowered, so that the types the
// members name are known.
void admit_null_of_nullable_references(const openapi::Schema& schema, TypeDefinition& definition,
                                       const SearchedDefinitions& definitions);

}  // namespace tolvane::ir
