// Two refusals of an operation's examples: two examples with one name (duplicate-example-name), and an
// x-vorn-examples entry that leaves out a required query parameter (example-missing-required-query-parameter).
#pragma once

#include <string>

#include "base/departure_options.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// An example's name is its (referenced) example's summary, else its key. Only vorn-strict mode refuses: Vorn
// does, while the SDK writes examples by value and never shows their names.
[[nodiscard]] Refused check_duplicate_example_names(const json::Value& document,
                                                    const base::DepartureOptions& departures);

[[nodiscard]] Refused check_example_query_parameters(const json::Value& document);

// An example name as evidence shows it: a text unchanged, a boolean or number as JSON writes it, anything else
// in its diagnostic form.
std::string json_value_text(const json::Value& value);

}  // namespace tolvane::document_refusals
