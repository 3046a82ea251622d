// The YAML document reader: the root record read by its table through the YAML source.
#include "openapi/read/document_reader.h"

#include "openapi/read/yaml_source.h"

namespace tolvane::openapi {

ReadStatus read_document_from_yaml(yaml::Node root, OpenApi& out) {
  out = OpenApi{};
  // The largest maps have their entries read beside each other; a failed read is read again in one pass for
  // the error that pass meets first.
  YamlSource source;
  source.allow_reading_apart();
  ReadStatus status = read_record(source, root, out);
  if (!status.failed() || !source.read_apart()) return status;
  out = OpenApi{};
  return read_record_from_yaml(root, out);
}

ReadStatus read_document_from_yaml_text(std::string_view text, OpenApi& out, const yaml::ComposeOptions& options) {
  yaml::Result<yaml::Document> document = yaml::compose(text, options);
  if (!document) return from_yaml_error(document.error());
  return read_document_from_yaml(document->root(), out);
}

}  // namespace tolvane::openapi
