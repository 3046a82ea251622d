// The files that make the SDK an installable, testable project: pyproject.toml and requirements.txt (packaged
// layout), .vorn/metadata.json, CONTRIBUTING.md, the package's _default_clients.py and the two tests/ files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "base/generated_file.h"
#include "base/result.h"
#include "emit/templating/template_renderer.h"
#include "settings/setting_words.h"

namespace tolvane::emit::package {

// In their fixed order. _default_clients.py and the tests/ files are final: the formatter leaves them alone.
// Error: Render, labelled with the file.
[[nodiscard]] base::Result<std::vector<base::GeneratedFile>> write_packaging_files(
    const templating::Environment& environment, std::string_view package, std::string_view project,
    settings::Layout layout, const base::DepartureOptions& departures);

// The text of .vorn/metadata.json: the same for every SDK, whatever it was configured with.
std::string_view metadata_text();

// _default_clients.py with `sdk_name` in its install hint, its raise statement laid out as the formatter would.
// Error: Render.
[[nodiscard]] base::Result<std::string> default_clients_text(const templating::Environment& environment,
                                                             std::string_view sdk_name, settings::Layout layout);

}  // namespace tolvane::emit::package
