// The schema step of the raw-document refusals: every component schema, and every schema an operation reaches
// through its parameters, request body and responses, passes the per-schema checks.
#pragma once

#include "base/departure_options.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The first refusal of: inline enum defaults of component schemas named like models, the schema tree checks
// of each component schema, then of each operation's schemas (with the required-reference check and the
// generator-missing-type refusal of enum-typed global headers).
// --vorn-strict names the types from the schema keys alone, as Vorn does. Findings of `reported` rules are looked
// past.
[[nodiscard]] Refused check_schema_refusals(const json::Value& document, const base::DepartureOptions& departures,
                                            const ReportedRules* reported = nullptr);

}  // namespace tolvane::document_refusals
