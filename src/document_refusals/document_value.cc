// The raw document: the spec file parsed by the YAML reader into a JSON value tree (JSON text is read as YAML).
#include "document_refusals/document_value.h"

#include "base/regular_file.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace tolvane::document_refusals {

cli::Result<json::Value, openapi::ReadError> parse_document_value(std::string_view text) {
  yaml::Result<yaml::Document> document = yaml::compose(text);
  if (!document) return openapi::from_yaml_error(document.error());
  json::Value value;
  openapi::YamlSource source;
  openapi::ReadStatus status = source.read_raw(document->root(), value);
  if (status.failed()) return status.take_error();
  return value;
}

cli::Result<json::Value> read_document_value(const std::filesystem::path& spec) {
  cli::Result<std::string, cli::IoError> text = cli::read_regular_file(spec);
  if (!text) return cli::errors::ReadSpec{spec, std::move(text).error()};
  cli::Result<json::Value, openapi::ReadError> value = parse_document_value(*text);
  if (!value) return cli::errors::ParseSpec{spec, value.error().text()};
  return std::move(value).value();
}

}  // namespace tolvane::document_refusals
