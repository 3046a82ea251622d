// The component-schema half of the example refusals: schemas whose PascalCase type names coincide, so that the
// SDK's one type would not accept examples written for the other. Reported only when some operation's success
// response reaches the schema concerned.
#pragma once

#include <optional>

#include "document_refusals/raw/example_shape.h"
#include "document_refusals/raw/schema_shapes.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The type names are formed as the naming says: from the keys alone, as Vorn forms them, or with the names that
// the schemas declare applied, as the SDK names its types. With `keys_named_apart`, two components whose keys give
// one type name and that declare none are written under names of their own, and are not compared.
std::optional<ExampleFinding> check_component_example_refusals(const json::Value& document, TypeNaming naming,
                                                               bool keys_named_apart = false);

}  // namespace tolvane::document_refusals
