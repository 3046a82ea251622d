// The name refusals as the generation pipeline calls them: names that Vorn cannot form or that would clash.
#include "name_refusals/name_refusals.h"

#include <string>

#include "base/not_built.h"

namespace tolvane::name_refusals {

cli::Status finish_name_refusal(cli::Status result, bool vorn_strict) {
  if (result.ok()) return result;
  const cli::errors::InvalidSpec* invalid = result.error().get_if<cli::errors::InvalidSpec>();
  if (invalid == nullptr) return result;
  std::string message;
  for (const char c : invalid->message) {
    if (c == '\n') message += "\\n";
    else if (c == '\r') message += "\\r";
    else message += c;
  }
  if (vorn_strict) message += " (vorn-strict: Vorn refuses this document)";
  return cli::errors::InvalidSpec{invalid->path, std::move(message)};
}

// Not built yet. Its only caller is the fallback after a failed typed load, which reports the load's own
// error when no refusal is found; finding none here keeps that true error rather than hide it behind this
// stage's absence.
cli::Status check_schema_name_refusals(const json::Value&, const openapi::OpenApi&, const std::filesystem::path&) {
  return {};
}

cli::Status check_operation_name_refusals(const openapi::OpenApi&, const std::filesystem::path& spec, bool,
                                          const ir::LoweredApi&) {
  return cli::stage_not_built(spec, "the operation name refusals are not built yet");
}

cli::Status check_type_name_refusals(const ir::LoweredApi&, const openapi::OpenApi&,
                                     const std::filesystem::path& spec, bool) {
  return cli::stage_not_built(spec, "the type name refusals are not built yet");
}

}  // namespace tolvane::name_refusals
