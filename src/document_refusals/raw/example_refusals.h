// The example refusals: example values that do not fit their schemas, header parameters that clash with the
// document's version header or with each other, schema shapes whose generated examples break, and component
// schemas whose generated type names collide.
#pragma once

#include <optional>
#include <vector>

#include "base/departure_options.h"
#include "document_refusals/raw/example_shape.h"
#include "document_refusals/raw/schema_shapes.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The first finding of the per-operation checks (evidence led by the operation label), else of the
// component-schema checks. A collision of type names formed from the keys alone is reported under the declared
// naming only when the types the SDK names collide too.
// Without --vorn-strict, what only Vorn's own usage examples would get wrong is not refused, nor is an example of
// the document that disagrees with its own schema: such examples go to `disagreeing` (when given), one for each
// check of an operation that finds one, and the search goes on. A finding of a `reported` rule is looked past.
std::optional<ExampleFinding> check_example_refusals(const json::Value& document,
                                                     TypeNaming component_naming,
                                                     const base::DepartureOptions& departures,
                                                     std::vector<ExampleFinding>* disagreeing = nullptr,
                                                     const ReportedRules* reported_rules = nullptr);

}  // namespace tolvane::document_refusals
