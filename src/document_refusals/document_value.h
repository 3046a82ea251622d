// The raw document: the spec file parsed by the YAML reader into a JSON value tree (JSON text is read as YAML).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "openapi/read/read_error.h"

namespace tolvane::document_refusals {

// The text parsed into a value tree: objects keep their members in document order; a leading byte-order
// mark is skipped. The error is the reader's, with its position.
[[nodiscard]] cli::Result<json::Value, openapi::ReadError> parse_document_value(std::string_view text);

// Reads the whole file (ReadSpec when it cannot be read) and parses it (ParseSpec with the reader's message).
[[nodiscard]] cli::Result<json::Value> read_document_value(const std::filesystem::path& spec);

}  // namespace tolvane::document_refusals
