// Reading a whole document from YAML into the model.
#pragma once

#include <string_view>

#include "openapi/model/open_api.h"
#include "openapi/read/read_error.h"
#include "yaml/compose.h"
#include "yaml/node.h"

namespace tolvane::openapi {

// Reads the document's root node. A null root gives every field its absent value. `date_scalars` stays
// unset (the loader fills it). The first error ends the read; `out` is then unspecified.
ReadStatus read_document_from_yaml(yaml::Node root, OpenApi& out);

// Composes the text with the given options and reads the document: the composer's errors and the
// readers' errors, each with its position.
ReadStatus read_document_from_yaml_text(std::string_view text, OpenApi& out,
                                        const yaml::ComposeOptions& options = {});

}  // namespace tolvane::openapi
