// Two refusals of an operation's examples: two examples with one name (duplicate-example-name), and an
// x-vorn-examples entry that leaves out a required query parameter (example-missing-required-query-parameter).
#pragma once

#include <string>

#include "document_refusals/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// An example's name is its summary, else its key. In OpenAPI 3.1 a reference's own summary overrides its
// target's; vorn-strict mode names examples as Vorn does, by the target's summary alone.
[[nodiscard]] Refused check_duplicate_example_names(const json::Value& document, bool vorn_strict);

[[nodiscard]] Refused check_example_query_parameters(const json::Value& document);

// An example name as evidence shows it: a text unchanged, a boolean or number as JSON writes it, anything else
// in its diagnostic form.
std::string json_value_text(const json::Value& value);

}  // namespace tolvane::document_refusals
