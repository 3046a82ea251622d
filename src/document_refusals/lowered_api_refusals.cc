// The document refusals that need the lowered API: generator-lint-failure and example-type-mismatch.
#include "document_refusals/lowered_api_refusals.h"

#include "base/not_built.h"

namespace tolvane::document_refusals {

cli::Status check_lowered_api_refusals(const openapi::OpenApi&, const ir::LoweredApi&, const ir::LoweringOptions&,
                                       const std::filesystem::path& spec, bool) {
  return cli::stage_not_built(spec, "the refusals on the lowered API are not built yet");
}

}  // namespace tolvane::document_refusals
