// Schema `$ref`s that name no component schema once the document is normalised: another URI scheme, a drive
// letter, an http(s) URL with its scheme in capitals, or a pointer into this document outside components/schemas.
// Where such a schema is read as a type it has none (typing.Any).
#pragma once

#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// One warning per schema whose `$ref` is of those kinds, at its place, in the order of the schema places; each
// says how to write the reference so that it is read.
base::Warnings unread_schema_ref_warnings(const OpenApi& document);

}  // namespace tolvane::openapi
