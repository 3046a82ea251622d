// Description texts made safe inside generated docstrings and comments: "*/" becomes "* /".
#pragma once

#include <optional>
#include <string>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Every "*/" of the text replaced by "* /" (left to right, non-overlapping).
void escape_comment_closer_text(std::optional<std::string>& description);

// The description of the schema and of every subschema.
void escape_schema_comment_closers(Schema& schema);

// Every schema place; the descriptions of component parameters, responses and request bodies; and in
// `paths` those of path-level parameters and of each operation, its parameters, request body and responses.
void escape_comment_closers(OpenApi& document);

}  // namespace tolvane::openapi
