// API lowering as the generation pipeline calls it: the options of one lowering and the lowered API.
#include "ir/api/lowering.h"

#include "base/not_built.h"

namespace tolvane::ir {

cli::Result<LoweringOptions> build_lowering_options(const std::filesystem::path& spec,
                                                    const std::filesystem::path&,
                                                    const std::optional<std::string>&,
                                                    const std::optional<std::string>&,
                                                    const std::optional<std::string>&, settings::ExtraFields,
                                                    const std::string&) {
  return cli::stage_not_built(spec, "API lowering is not built yet");
}

LoweredApi lower_document(const openapi::OpenApi&, const LoweringOptions&) { return LoweredApi{}; }

}  // namespace tolvane::ir
