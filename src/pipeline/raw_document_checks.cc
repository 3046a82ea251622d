// The refusals that examine the document as a plain JSON value tree, before the typed load.
#include "pipeline/raw_document_checks.h"

#include "base/not_built.h"

namespace tolvane::cli {

Status check_raw_document(const json::Value&, const std::filesystem::path& spec, bool) {
  return stage_not_built(spec, "the refusal checks on the raw document are not built yet");
}

}  // namespace tolvane::cli
