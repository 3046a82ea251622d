// Document loading: reads a document file with the reader its extension selects, checks its version, and
// normalises it.
#include "openapi/load/load_document.h"

#include <cstdint>
#include <optional>
#include <string>

#include "base/regular_file.h"
#include "base/text_file.h"
#include "openapi/load/date_scan.h"
#include "openapi/load/document_readers.h"
#include "openapi/load/normalisation_steps.h"
#include "openapi/json_text/value_place.h"
#include "openapi/load/spec_extension.h"
#include "openapi/read/document_reader.h"
#include "openapi/read/read_error.h"
#include "openapi/read/yaml_source.h"
#include "platform/utf8.h"

namespace tolvane::openapi {

namespace {

constexpr std::string_view kNumberOutOfRange = "number out of range";

base::Error invalid(const std::filesystem::path& spec, std::string message) {
  return base::errors::InvalidSpec{spec, std::move(message)};
}

}  // namespace

base::Result<OpenApi, json_text::JsonTextError> retry_json_as_yaml(std::string_view bytes,
                                                                   json_text::JsonTextError error) {
  if (!error.text().starts_with(kNumberOutOfRange)) return error;
  base::Result<OpenApi, ReadError> document = read_openapi_yaml(bytes);
  if (!document) return error;
  return std::move(document).value();
}

namespace {

// The YAML document of the text, composed here unless it was composed already.
base::Result<OpenApi, ReadError> read_yaml_text(DocumentText text) {
  if (text.composed == nullptr) return read_openapi_yaml(text.bytes);
  if (!*text.composed) return from_yaml_error(text.composed->error());
  OpenApi document;
  ReadStatus status = read_document_from_yaml((*text.composed)->root(), document);
  if (status.failed()) return status.take_error();
  return document;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A reader's message (a value of the wrong type, a missing field) gives a line and a column, which in a document
// written on one line says little: the place of the value it is about is named too, as a JSON pointer.
std::string located_message(std::string_view json, const json_text::JsonTextError& error) {
  std::string message = error.text();
  if (error.syntax_code() || !error.has_position() || error.column() == 0) return message;
  std::size_t line_start = 0;
  for (std::uint64_t line = 1; line < error.line(); ++line) {
    line_start = json.find('\n', line_start);
    if (line_start == std::string_view::npos) return message;
    ++line_start;
  }
  // The column counts the value's last byte.
  const std::optional<std::string> pointer = json_text::pointer_of_value_at(json, line_start + error.column() - 1);
  // The whole document needs no naming.
  if (pointer && !pointer->empty()) message += " (at #" + *pointer + ")";
  return message;
}

base::Result<OpenApi> read_document_text(const std::filesystem::path& spec, DocumentText text) {
  const std::string_view bytes = text.bytes;
  const std::optional<SpecFormat> format = spec_format(spec);
  if (!format) return base::errors::UnknownSpecFormat{spec};

  OpenApi document;
  if (*format == SpecFormat::Json) {
    // A document is text: the JSON reader passes bytes through, so bytes that are not UTF-8 are refused here,
    // as reading the file as text refuses them.
    if (!platform::is_valid_utf8(bytes)) return base::errors::ReadSpec{spec, base::IoError::other(std::string(base::kNotUtf8))};
    // A byte-order mark before the JSON text is skipped, as the YAML reader skips it.
    std::string_view json = bytes;
    if (json.starts_with(kUtf8Bom)) json.remove_prefix(kUtf8Bom.size());
    base::Result<OpenApi, json_text::JsonTextError> read = read_openapi_json(json);
    if (!read) read = retry_json_as_yaml(json, std::move(read).error());
    if (!read) return base::errors::ParseSpec{spec, located_message(json, read.error())};
    document = std::move(read).value();
    // A JSON document has no date scalars, also when it was read again as YAML.
    document.date_scalars.reset();
  } else {
    base::Result<OpenApi, ReadError> read = read_yaml_text(text);
    if (!read) return base::errors::ParseSpec{spec, read.error().text()};
    document = std::move(read).value();
    document.date_scalars = scan_date_scalars(bytes);
  }

  if (document.openapi.empty()) {
    return invalid(spec, "missing `openapi` version field; is this an OpenAPI document?");
  }
  if (document.openapi.front() != '3') {
    return invalid(spec, "unsupported OpenAPI version `" + document.openapi + "`; tolvane supports 3.x");
  }
  return document;
}

}  // namespace

base::Result<OpenApi> read_document_file(const std::filesystem::path& spec) {
  base::Result<std::string, base::IoError> bytes = base::read_regular_file(spec);
  if (!bytes) return base::errors::ReadSpec{spec, std::move(bytes).error()};
  return read_document_text(spec, {.bytes = *bytes});
}

base::Result<OpenApi> load_document(const std::filesystem::path& spec, base::Warnings* warnings) {
  TOLVANE_ASSIGN_OR_RETURN(OpenApi document, read_document_file(spec));
  TOLVANE_TRY(run_normalisation(document, spec, base::DepartureOptions{}, warnings));
  return document;
}

base::Result<OpenApi> load_document(const std::filesystem::path& spec, DocumentText text,
                                    const base::DepartureOptions& departures, base::Warnings* warnings) {
  TOLVANE_ASSIGN_OR_RETURN(OpenApi document, read_document_text(spec, text));
  TOLVANE_TRY(run_normalisation(document, spec, departures, warnings));
  return document;
}

}  // namespace tolvane::openapi
