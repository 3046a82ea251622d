// The schema, discriminator and example refusals of the raw document as rows of the refusal table.
#pragma once

#include "pipeline/refusal_checks.h"

namespace tolvane::pipeline {

[[nodiscard]] RefusalCheckOutcome raw_schema_refusals(const RefusalInputs& in);
[[nodiscard]] RefusalCheckOutcome raw_type_not_defined(const RefusalInputs& in);
[[nodiscard]] RefusalCheckOutcome raw_missing_discriminant_property(const RefusalInputs& in);
[[nodiscard]] RefusalCheckOutcome raw_duplicate_example_names(const RefusalInputs& in);
[[nodiscard]] RefusalCheckOutcome raw_example_query_parameters(const RefusalInputs& in);
[[nodiscard]] RefusalCheckOutcome raw_example_refusals(const RefusalInputs& in);

}  // namespace tolvane::pipeline
