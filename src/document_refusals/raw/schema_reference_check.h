// Refuses a required property whose schema refers into the component schemas and either does not resolve or,
// under --vorn-strict, passes through a "$defs" or "definitions" section.
#pragma once

#include <set>
#include <string>

#include "document_refusals/raw/schema_check_context.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// Walks properties (with their required flag), items, additionalProperties, every allOf member and the first
// oneOf and anyOf member; a followed reference keeps the location and the flag.
[[nodiscard]] Refused check_schema_references(const json::Value& node, SchemaCheckContext& context,
                                              PlaceTrail::Place location, bool required,
                                              std::set<std::string>& followed);

}  // namespace tolvane::document_refusals
