// The version probe: reads only a document's `openapi` value and refuses the versions that are not supported,
// before anything else of the document is read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "document_refusals/raw/spec_text.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"
#include "openapi/load/spec_extension.h"

namespace tolvane::document_refusals {

// Success, or the unsupported-openapi-version refusal. A path without a .json/.yaml/.yml extension, a file
// that cannot be read and a text without a readable `openapi` value all pass: the typed load reports them.
[[nodiscard]] Refused probe_openapi_version(const std::filesystem::path& spec);
// The same over a text that the raw value tree reads too. `tree` is that tree when it was read (else null):
// when the JSON reader read it with no key of the outermost object repeated (`SpecText::json_tree_notes`),
// the text is one that the probe's own reading accepts too, and the version is taken from the tree instead of
// reading the text again.
[[nodiscard]] Refused probe_openapi_version(SpecText& text, const json::Value* tree);

}  // namespace tolvane::document_refusals
