// Document loading: reads a document file with the reader its extension selects, checks its version, and
// normalises it.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/departure_options.h"
#include "base/result.h"
#include "base/warning.h"
#include "openapi/json_text/json_text_error.h"
#include "openapi/model/open_api.h"
#include "yaml/compose.h"

namespace tolvane::openapi {

// The whole load: read_document_file, then run_normalisation, taking every departure of the passes (what a
// generation without --vorn-strict reads). Errors: ReadSpec, UnknownSpecFormat, ParseSpec, InvalidSpec, and those
// of the steps. What the steps read as empty or drop is added to `warnings` when given.
[[nodiscard]] base::Result<OpenApi> load_document(const std::filesystem::path& spec,
                                                  base::Warnings* warnings = nullptr);

// The load up to the normalisation steps: the file read (before its extension is looked at, so an unreadable
// file is ReadSpec whatever its name), the reader chosen by extension, `date_scalars` for a YAML read, and the
// checks of the `openapi` value (present, and beginning with "3").
[[nodiscard]] base::Result<OpenApi> read_document_file(const std::filesystem::path& spec);

// The document's text as read once for a whole generation, and, for a YAML document, its composition when
// one was made already (the load composes it otherwise).
struct DocumentText {
  std::string_view bytes;
  const yaml::Result<yaml::Document>* composed = nullptr;
};

// load_document over a text read already, taking the departures of one generation: the same document and the
// same errors, but for ReadSpec.
[[nodiscard]] base::Result<OpenApi> load_document(const std::filesystem::path& spec, DocumentText text,
                                                  const base::DepartureOptions& departures,
                                                  base::Warnings* warnings = nullptr);

// After a failed JSON read: when the error's text begins with "number out of range", the same bytes are read
// as YAML, and that document is used when the read succeeds; otherwise, or when that read fails too, the JSON
// error stands.
[[nodiscard]] base::Result<OpenApi, json_text::JsonTextError> retry_json_as_yaml(std::string_view bytes,
                                                                                 json_text::JsonTextError error);

}  // namespace tolvane::openapi
