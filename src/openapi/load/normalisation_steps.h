// The fixed sequence in which a loaded document is normalised: 26 passes, the loader's apiKey check after the
// second, and two validations between passes 22 and 23.
#pragma once

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// What the steps work on. Only pass 3 hands a value on: the names of the component schemas it inlined from
// other documents, which pass 24 reads. Steps that read something as empty or drop it say so in `warnings`.
struct NormalisationState {
  OpenApi& document;
  const std::filesystem::path& spec;
  std::set<std::string> inlined_schema_names;
  base::Warnings warnings;
};

enum class StepKind {
  Pass,         // rewrites the document in place and never fails (pass 3 alone may fail)
  LoaderCheck,  // the apiKey name check
  Validation,   // ends the load with an error when the document breaks its rule
};

using StepFunction = base::Status (*)(NormalisationState&);

struct NormalisationStep {
  std::string_view position;  // "1" to "26", "V1", "V2", or "apiKey"
  std::string_view name;
  StepKind kind;
  StepFunction run;
};

// Every step, in the order in which the loader runs them.
std::span<const NormalisationStep> normalisation_steps();

// Runs every step in order; the first error ends the run and is returned. The steps' warnings are
// added to `warnings` when given.
[[nodiscard]] base::Status run_normalisation(OpenApi& document, const std::filesystem::path& spec,
                                             base::Warnings* warnings = nullptr);

}  // namespace tolvane::openapi
