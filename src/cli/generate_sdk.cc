// One whole generation for one generator: from its resolved settings to the SDK tree written on disk.
#include "cli/generate_sdk.h"

#include "cli/io_error.h"

namespace tolvane::cli {

// The stages of a generation are not built yet, so every generation stops before it touches the output.
Result<std::vector<emit::GeneratedFile>> generate_sdk(settings::ResolvedSettings settings) {
  return Error(errors::ReadSpec{settings.spec, IoError::other("document loading is not built yet")});
}

}  // namespace tolvane::cli
