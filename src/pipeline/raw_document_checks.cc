// The refusals that examine the document as a plain JSON value tree, before the typed load.
#include "pipeline/raw_document_checks.h"

#include "base/not_built.h"

namespace tolvane::pipeline {

base::Status check_raw_document(const json::Value&, const std::filesystem::path& spec, bool) {
  return base::stage_not_built(spec, "the refusal checks on the raw document are not built yet");
}

}  // namespace tolvane::pipeline
