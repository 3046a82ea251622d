// Reading a whole document written as JSON text into the model.
#pragma once

#include <string_view>

#include "openapi/json_text/json_text_error.h"
#include "openapi/model/open_api.h"
#include "openapi/model/schema.h"
#include "openapi/read/json_text_source.h"

namespace tolvane::openapi {

// Reads the document record from the text, then requires that only whitespace follows; the component schemas
// and the paths are read beside each other. A failure anywhere gives the one error a read in one pass gives
// first, with its line and column, and no document. `date_scalars` stays
// unset: JSON text has no date scalars.
json_text::JsonTextResult<OpenApi> read_document_from_text(std::string_view text);

// The schema reader over JSON text is instantiated once, in json_text_document.cc.
extern template ReadStatus read_record<Schema, JsonTextSource>(JsonTextSource&, JsonTextSource::Value, Schema&);

}  // namespace tolvane::openapi
