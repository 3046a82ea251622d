// The typed readers that turn a whole document text into the model: one function per text format, so that
// each can be replaced on its own as the readers of the document model grow.
#include "openapi/load/document_readers.h"

#include "openapi/json_text/json_text_reader.h"
#include "openapi/json_text/raw_value.h"
#include "openapi/read/document_reader.h"

namespace tolvane::openapi {

cli::Result<OpenApi, ReadError> read_openapi_yaml(std::string_view bytes) {
  OpenApi document;
  ReadStatus status = read_document_from_yaml_text(bytes, document);
  if (status.failed()) return status.take_error();
  return document;
}

cli::Result<OpenApi, json_text::JsonTextError> read_openapi_json(std::string_view bytes) {
  // The records of the model are not read from JSON text yet. The text's syntax and numbers are checked in
  // full, so that syntax errors and numbers out of range get the JSON reader's own messages and positions;
  // a document that passes is then refused with a message that says what is missing.
  json_text::JsonTextReader reader(bytes);
  json_text::JsonTextResult<json::Value> value = json_text::read_raw_value(reader);
  if (!value) return std::move(value).error();
  if (json_text::JsonTextStatus end = reader.finish(); !end) return std::move(end).error();
  return json_text::JsonTextError::message("reading OpenAPI documents written as JSON is not built yet");
}

}  // namespace tolvane::openapi
