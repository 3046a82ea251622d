// SDK emission as the generation pipeline calls it: the lowered API in, the ordered list of files out.
#include "emit/emit_sdk.h"

namespace tolvane::emit {

base::Result<std::vector<base::GeneratedFile>> emit_sdk(const ir::LoweredApi&) {
  return base::errors::Render{"the SDK", "SDK emission is not built yet"};
}

}  // namespace tolvane::emit
