// The body types of error responses, lowered into the root definitions: the inline JSON bodies of one error
// class, gathered over every operation and combined under "{class}Body" (or "{class}BodyItem" for the items
// of an array body). A class whose body type reads such a name that no JSON body gives takes it from the body
// it was typed from.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ir/api/error_class.h"

#include "ir/types/lowering_state.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

void lower_error_bodies(const openapi::OpenApi& document, const std::vector<ErrorClass>& errors,
                        LoweringState& state);

// The type names that the inline error bodies this pass lowers refer to, at any depth.
std::set<std::string> error_body_reference_names(const openapi::OpenApi& document);

// The type name of the object component that a body only extends: an allOf of two or more references and no
// own properties, whose first names an object component and whose others name untyped components with
// properties. None for any other schema.
std::optional<std::string> allof_base_type_name(const openapi::OpenApi& document, const openapi::Schema& schema);

}  // namespace tolvane::ir
