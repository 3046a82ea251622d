// The JSON-text document reader: the root record read by its table through the JSON-text source.
#include "openapi/read/json_text_document.h"

#include <utility>

namespace tolvane::openapi {

template ReadStatus read_record<Schema, JsonTextSource>(JsonTextSource&, JsonTextSource::Value, Schema&);

json_text::JsonTextResult<OpenApi> read_document_from_text(std::string_view text) {
  OpenApi document;
  if (json_text::JsonTextStatus status = read_record_from_text(text, document, /*apart=*/true); !status) {
    return std::move(status).error();
  }
  return document;
}

}  // namespace tolvane::openapi
