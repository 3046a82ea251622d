// The fixed sequence in which a loaded document is normalised: 27 passes, the loader's apiKey check after
// promote_event_stream_item_schemas, and two validations between inline_parameter_refs and inline_response_refs.
#pragma once

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "base/departure_options.h"
#include "base/result.h"
#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// What the steps work on. Only resolve_external_refs hands a value on: the names of the component schemas it
// inlined from other documents, which rewrite_inlined_schema_refs reads. Steps that read something as empty
// or drop it say so in `warnings`.
struct NormalisationState {
  OpenApi& document;
  const std::filesystem::path& spec;
  base::DepartureOptions departures;  // which departures from the reference's reading the passes take
  std::set<std::string> inlined_schema_names;
  base::Warnings warnings;
};

enum class StepKind {
  Pass,         // rewrites the document in place; only resolve_external_refs and the inlining copy limits fail
  LoaderCheck,  // the apiKey name check
  Validation,   // ends the load with an error when the document breaks its rule
};

using StepFunction = base::Status (*)(NormalisationState&);

struct NormalisationStep {
  std::string_view name;
  StepKind kind;
  StepFunction run;
};

// Every step, in the order in which the loader runs them.
std::span<const NormalisationStep> normalisation_steps();

// Runs every step in order; the first error ends the run and is returned. The steps' warnings are
// added to `warnings` when given.
[[nodiscard]] base::Status run_normalisation(OpenApi& document, const std::filesystem::path& spec,
                                             const base::DepartureOptions& departures,
                                             base::Warnings* warnings = nullptr);

}  // namespace tolvane::openapi
