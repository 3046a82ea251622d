// The values a document's schemas declare that the example-value rules look up (string consts, int64 examples):
// a walk over every schema the document reaches through its components and operations, in a fixed order, and the
// collectors the walk feeds.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "openapi/model/open_api.h"

namespace tolvane::departures {

using SchemaVisitor = std::function<void(const openapi::Schema&)>;

// Components' schemas, parameters (components, then each path item's and its operations'), request bodies,
// responses, then each operation's request body and responses. Webhooks are not walked. Nothing without a
// document.
void visit_document_schemas(const openapi::OpenApi* document, const SchemaVisitor& visitor);

// The schema, then its properties, items, additionalProperties schema, oneOf, anyOf and allOf members.
void visit_schema(const openapi::Schema& schema, const SchemaVisitor& visitor);

// The integer examples of int64 integer schemas that fit a signed 64-bit integer.
void collect_int64_examples(std::set<std::int64_t>& examples, const openapi::Schema& schema);

// The string consts.
void collect_const_strings(std::set<std::string>& consts, const openapi::Schema& schema);

}  // namespace tolvane::departures
