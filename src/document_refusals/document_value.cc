// The raw document: the spec file parsed by the YAML reader into a JSON value tree (JSON text is read as YAML,
// and by the JSON reader when the YAML reader refuses it).
#include "document_refusals/document_value.h"

#include <optional>

#include "openapi/json_text/raw_value.h"
#include "openapi/load/spec_extension.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace tolvane::document_refusals {

namespace {

// The text read by the JSON reader, or nothing when it is no JSON document.
std::optional<json::Value> parse_json_text(std::string_view text) {
  openapi::json_text::JsonTextReader reader(text);
  openapi::json_text::JsonTextResult<json::Value> value = openapi::json_text::read_raw_value(reader);
  if (!value || !reader.finish().ok()) return std::nullopt;
  return std::move(value).value();
}

// The composed document as a value tree, or the reader's error.
base::Result<json::Value, openapi::ReadError> composed_value(const yaml::Result<yaml::Document>& document) {
  if (!document) return openapi::from_yaml_error(document.error());
  json::Value value;
  openapi::YamlSource source;
  openapi::ReadStatus status = source.read_raw(document->root(), value);
  if (status.failed()) return status.take_error();
  return value;
}

}  // namespace

base::Result<json::Value, openapi::ReadError> parse_document_value(std::string_view text) {
  return composed_value(yaml::compose(text));
}

base::Result<json::Value> read_document_value(const std::filesystem::path& spec) {
  SpecText text(spec);
  return read_document_value(text);
}

base::Result<json::Value> read_document_value(SpecText& spec_text) {
  const std::filesystem::path& spec = spec_text.spec();
  const base::Result<std::string, base::IoError>& text = spec_text.bytes();
  if (!text) return base::errors::ReadSpec{spec, text.error()};
  base::Result<json::Value, openapi::ReadError> value = composed_value(*spec_text.composed());
  if (!value && openapi::spec_format(spec) == openapi::SpecFormat::Json) {
    // JSON that the YAML reader refuses is still read: YAML has no surrogate-pair escapes ("\ud83d\udc4d"),
    // with which JSON writes the characters beyond the Basic Multilingual Plane.
    if (std::optional<json::Value> json = parse_json_text(*text)) return std::move(*json);
  }
  if (!value) return base::errors::ParseSpec{spec, value.error().text()};
  return std::move(value).value();
}

}  // namespace tolvane::document_refusals
