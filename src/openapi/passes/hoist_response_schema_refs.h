// References to the schema of a component response's media type become references to a component
// schema named after the response, which holds a copy of that schema.
#pragma once

#include <map>
#include <set>
#include <string>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

void hoist_response_schema_refs(OpenApi& document);

// Adds the references of the schema and of the schemas below it that begin with "#/components/responses/".
void collect_response_pointer_refs(const Schema& schema, std::set<std::string>& references);

// Replaces every reference of the schema and below it that is a key of the map by its value.
void apply_ref_rewrites(Schema& schema, const std::map<std::string, std::string>& rewrites);

}  // namespace tolvane::openapi
