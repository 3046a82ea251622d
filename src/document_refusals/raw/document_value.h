// The raw document: the spec file parsed by the YAML reader into a JSON value tree (JSON text is read as YAML,
// and by the JSON reader when the YAML reader refuses it).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "document_refusals/raw/spec_text.h"
#include "json/value.h"
#include "openapi/read/read_error.h"

namespace tolvane::document_refusals {

// The text parsed into a value tree: objects keep their members in document order; a leading byte-order
// mark is skipped. The error is the reader's, with its position.
[[nodiscard]] base::Result<json::Value, openapi::ReadError> parse_document_value(std::string_view text);

// Reads the whole file (ReadSpec when it cannot be read) and parses it (ParseSpec with the reader's message).
// A .json file that the YAML reader refuses is parsed by the JSON reader; the YAML reader's message stands
// when that fails too.
[[nodiscard]] base::Result<json::Value> read_document_value(const std::filesystem::path& spec);
// The same over a text that the version probe reads too.
[[nodiscard]] base::Result<json::Value> read_document_value(SpecText& text);

}  // namespace tolvane::document_refusals
