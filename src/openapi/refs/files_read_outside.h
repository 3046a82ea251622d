// Files that a document's `$ref`s led to outside the document's directory. Every file a document names is read,
// as the format allows (`../shared/pet.yaml`, an absolute path); one that lies outside the document's own
// directory is named, so that a document from someone else cannot read the user's files unseen.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "base/warning.h"

namespace tolvane::openapi::refs {

// The warning that names the files of `read` that lie outside the directory of the document `spec_path` (links
// resolved, so a link inside it that leads out counts), the first few and a count; nothing when none does.
std::optional<base::Warning> files_read_outside_warning(const std::filesystem::path& spec_path,
                                                        const std::vector<std::filesystem::path>& read);

}  // namespace tolvane::openapi::refs
