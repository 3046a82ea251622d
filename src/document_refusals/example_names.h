// Two refusals of an operation's examples: two examples with one name (duplicate-example-name), and an
// x-vorn-examples entry that leaves out a required query parameter (example-missing-required-query-parameter).
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// An example's name is its summary, else its key. In OpenAPI 3.1 a reference's own summary overrides its
// target's; vorn-strict mode names examples as Vorn does, by the target's summary alone.
[[nodiscard]] base::Status check_duplicate_example_names(const json::Value& document,
                                                         const std::filesystem::path& spec, bool strict);

[[nodiscard]] base::Status check_example_query_parameters(const json::Value& document,
                                                          const std::filesystem::path& spec, bool strict);

// An example name as evidence shows it: a text unchanged, a boolean or number as JSON writes it, anything else
// in its diagnostic form.
std::string json_value_text(const json::Value& value);

}  // namespace tolvane::document_refusals
