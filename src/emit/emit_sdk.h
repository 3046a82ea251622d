// SDK emission as the generation pipeline calls it: the lowered API in, the ordered list of files out.
#pragma once

#include <vector>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/sdk_writers.h"
#include "ir/api/lowered_api.h"
#include "pyfmt/format_python_files.h"

namespace tolvane::emit {

// Touches nothing on disk but for running ruff. Errors: Render, Format.
[[nodiscard]] base::Result<std::vector<base::GeneratedFile>> emit_sdk(const ir::LoweredApi& api);

// The same with the given writers in the seams of the driver's order. A writer the API does not need may be
// empty; one it needs may not.
[[nodiscard]] base::Result<std::vector<base::GeneratedFile>> emit_sdk_with(const ir::LoweredApi& api,
                                                                           const SdkWriters& writers);

// emit_sdk_with in its two steps, apart so that the benchmark can time formatting on its own: every file
// rendered, in packaged paths; then formatting through ruff and, in the flat layout, the flat paths.
[[nodiscard]] base::Result<std::vector<base::GeneratedFile>> render_sdk_files(const ir::LoweredApi& api,
                                                                              const SdkWriters& writers);
[[nodiscard]] base::Status format_sdk_files(const ir::LoweredApi& api, std::vector<base::GeneratedFile>& files);

// For formatting as the files are written instead: chooses the modules to format on the packaged paths, then
// gives the files their paths in the API's layout. The modules are formatted with the list as it is then.
[[nodiscard]] pyfmt::PythonModules ready_sdk_files_for_writing(const ir::LoweredApi& api,
                                                               std::vector<base::GeneratedFile>& files);

}  // namespace tolvane::emit
