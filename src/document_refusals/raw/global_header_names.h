// The header parameters that most operations declare (at least three in four), which the generated client turns
// into one client-wide header.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "document_refusals/raw/schema_shapes.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The names counted once per operation (path item and operation parameters, local references followed), kept
// when their count is at least three quarters of the operations and the type name recorded at their first
// count ("{stem}Request" and the PascalCase name) is no model of the model type map.
std::set<std::string> global_header_names(const json::Value& document, const TypeNameMap& model_types);

// A global header name other than user-agent, content-type and authorization (in any letter case).
bool is_global_header_name(const std::set<std::string>& global_names, std::string_view name);

}  // namespace tolvane::document_refusals
