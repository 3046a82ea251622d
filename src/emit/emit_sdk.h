// SDK emission as the generation pipeline calls it: the lowered API in, the ordered list of files out.
#pragma once

#include <vector>

#include "base/generated_file.h"
#include "base/result.h"
#include "ir/api/lowered_api.h"
#include "ir/api/type_graph.h"
#include "pyfmt/format_python_files.h"

namespace tolvane::emit {

// Touches nothing on disk but for running ruff. Errors: Render, Format.
[[nodiscard]] base::Result<std::vector<base::GeneratedFile>> emit_sdk(const ir::LoweredApi& api);

// emit_sdk in its two steps, apart so that the benchmark can time formatting on its own: every file rendered,
// in packaged paths; then formatting through ruff and, in the flat layout, the flat paths. The type modules
// use `type_graph`, the graph of the API, when the caller has built one, and else build their own.
[[nodiscard]] base::Result<std::vector<base::GeneratedFile>> render_sdk_files(
    const ir::LoweredApi& api, ir::TypeDefinitionGraph* type_graph = nullptr);
[[nodiscard]] base::Status format_sdk_files(const ir::LoweredApi& api, std::vector<base::GeneratedFile>& files);

// For formatting as the files are written instead: chooses the modules to format on the packaged paths, then
// gives the files their paths in the API's layout. The modules are formatted with the list as it is then.
[[nodiscard]] pyfmt::PythonModules ready_sdk_files_for_writing(const ir::LoweredApi& api,
                                                               std::vector<base::GeneratedFile>& files);

}  // namespace tolvane::emit
