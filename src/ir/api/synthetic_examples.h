// Whether an operation's usage examples are built from placeholder values: its bodies are not JSON, its
// response reference dangles, a required query parameter is an object, or required body properties cannot
// be filled from the document's examples.
#pragma once

#include <set>
#include <string>

#include "openapi/model/open_api.h"

namespace tolvane::ir {

bool uses_synthetic_examples(const openapi::OpenApi& document, const openapi::Operation& operation);

// Adds the required names of the schema and, through referenced components, of its allOf members (depth 8).
void collect_required_names(const openapi::OpenApi& document, const openapi::Schema& schema,
                            std::set<std::string>& names, unsigned depth);
bool has_unlisted_required(const openapi::Schema& schema);
bool has_empty_required_property(const openapi::OpenApi& document, const openapi::Schema& schema, unsigned depth);
// An example somewhere below the schema, references followed (depth 5, cycles end with false).
bool has_example_deep(const openapi::OpenApi& document, const openapi::Schema& schema, unsigned depth,
                      std::vector<std::string>& visited);

}  // namespace tolvane::ir
