// The typed readers that turn a whole document text into the model: one function per text format, so that
// each can be replaced on its own as the readers of the document model grow.
#include "openapi/load/document_readers.h"

#include "openapi/read/document_reader.h"
#include "openapi/read/json_text_document.h"

namespace tolvane::openapi {

base::Result<OpenApi, ReadError> read_openapi_yaml(std::string_view bytes) {
  OpenApi document;
  ReadStatus status = read_document_from_yaml_text(bytes, document);
  if (status.failed()) return status.take_error();
  return document;
}

base::Result<OpenApi, json_text::JsonTextError> read_openapi_json(std::string_view bytes) {
  json_text::JsonTextResult<OpenApi> document = read_document_from_text(bytes);
  if (!document) return std::move(document).error();
  return std::move(*document);
}

}  // namespace tolvane::openapi
