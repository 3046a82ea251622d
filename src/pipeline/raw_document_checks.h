// The refusals that examine the document as a plain JSON value tree, before the typed load.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "json/value.h"

namespace tolvane::cli {

// False until the refusals on the raw document exist. The pipeline then still loads the document, so its
// load errors are reported, but stops right after loading: nothing is generated from an unchecked document.
inline constexpr bool kRawDocumentChecksBuilt = false;

// Path keys, component references, path parameters, reference cycles, schema, discriminator and example
// rules, in that order; the first refusal is returned.
[[nodiscard]] Status check_raw_document(const json::Value& document, const std::filesystem::path& spec,
                                        bool vorn_strict);

}  // namespace tolvane::cli
