// The refusals on the loaded document and the name checks on the lowered API that the pipeline runs itself.
#include "pipeline/loaded_document_checks.h"

#include "base/not_built.h"

namespace tolvane::cli {

Status check_loaded_document(const openapi::OpenApi&, const std::filesystem::path& spec, bool) {
  return stage_not_built(spec, "the refusal checks on the loaded document are not built yet");
}

std::optional<std::string> check_lowered_names(const ir::LoweredApi&) {
  return "the name checks on the lowered API are not built yet";
}

}  // namespace tolvane::cli
