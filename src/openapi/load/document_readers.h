// The typed readers that turn a whole document text into the model: one function per text format, so that
// each can be replaced on its own as the readers of the document model grow.
#pragma once

#include <string_view>

#include "base/result.h"
#include "openapi/json_text/json_text_error.h"
#include "openapi/model/open_api.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// The YAML reader with its default options (a key repeated in one mapping is refused; a leading byte-order
// mark is skipped) and the root reader. The error carries the reader's message and position.
[[nodiscard]] cli::Result<OpenApi, ReadError> read_openapi_yaml(std::string_view bytes);

// The JSON-text reader. The error is the reader's, with its position when it has one.
[[nodiscard]] cli::Result<OpenApi, json_text::JsonTextError> read_openapi_json(std::string_view bytes);

}  // namespace tolvane::openapi
