// The component-schema half of the example refusals: schemas whose PascalCase type names coincide, so that the
// SDK's one type would not accept examples written for the other. Reported only when some operation's success
// response reaches the schema concerned.
#pragma once

#include <optional>

#include "document_refusals/example_shape.h"
#include "json/value.h"

namespace tolvane::document_refusals {

std::optional<ExampleFinding> check_component_example_refusals(const json::Value& document);

}  // namespace tolvane::document_refusals
