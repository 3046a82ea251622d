// Document loading: reads a document file with the reader its extension selects, checks its version, and
// normalises it.
#include "openapi/load/load_document.h"

#include <string>

#include "base/regular_file.h"
#include "openapi/load/date_scan.h"
#include "openapi/load/document_readers.h"
#include "openapi/load/normalisation_steps.h"
#include "openapi/load/spec_extension.h"

namespace tolvane::openapi {

namespace {

constexpr std::string_view kNumberOutOfRange = "number out of range";

cli::Error invalid(const std::filesystem::path& spec, std::string message) {
  return cli::errors::InvalidSpec{spec, std::move(message)};
}

}  // namespace

cli::Result<OpenApi, json_text::JsonTextError> retry_json_as_yaml(std::string_view bytes,
                                                                   json_text::JsonTextError error) {
  if (!error.text().starts_with(kNumberOutOfRange)) return error;
  cli::Result<OpenApi, ReadError> document = read_openapi_yaml(bytes);
  if (!document) return error;
  return std::move(document).value();
}

cli::Result<OpenApi> read_document_file(const std::filesystem::path& spec) {
  cli::Result<std::string, cli::IoError> bytes = cli::read_regular_file(spec);
  if (!bytes) return cli::errors::ReadSpec{spec, std::move(bytes).error()};
  const std::optional<SpecFormat> format = spec_format(spec);
  if (!format) return cli::errors::UnknownSpecFormat{spec};

  OpenApi document;
  if (*format == SpecFormat::Json) {
    cli::Result<OpenApi, json_text::JsonTextError> read = read_openapi_json(*bytes);
    if (!read) read = retry_json_as_yaml(*bytes, std::move(read).error());
    if (!read) return cli::errors::ParseSpec{spec, read.error().text()};
    document = std::move(read).value();
    // A JSON document has no date scalars, also when it was read again as YAML.
    document.date_scalars.reset();
  } else {
    cli::Result<OpenApi, ReadError> read = read_openapi_yaml(*bytes);
    if (!read) return cli::errors::ParseSpec{spec, read.error().text()};
    document = std::move(read).value();
    document.date_scalars = scan_date_scalars(*bytes);
  }

  if (document.openapi.empty()) {
    return invalid(spec, "missing `openapi` version field; is this an OpenAPI document?");
  }
  if (document.openapi.front() != '3') {
    return invalid(spec, "unsupported OpenAPI version `" + document.openapi + "`; tolvane supports 3.x");
  }
  return document;
}

cli::Result<OpenApi> load_document(const std::filesystem::path& spec) {
  TOLVANE_ASSIGN_OR_RETURN(OpenApi document, read_document_file(spec));
  TOLVANE_TRY(run_normalisation(document, spec));
  return document;
}

}  // namespace tolvane::openapi
