// SDK emission as the generation pipeline calls it: the lowered API in, the ordered list of files out.
#pragma once

#include <vector>

#include "base/result.h"
#include "emit/generated_file.h"
#include "ir/api/lowering.h"

namespace tolvane::emit {

// Touches nothing on disk. Errors: Render, Format.
[[nodiscard]] cli::Result<std::vector<GeneratedFile>> emit_sdk(const ir::LoweredApi& api);

}  // namespace tolvane::emit
