// Whether lowering turns a schema whose string default is one of its enum's strings into an enum that really
// has a member with that value: the schema alone is lowered as a small probe document.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The probe document: "openapi" 3.0.3 and the one component schema EnumDefaultProbe, a copy of the schema
// without its top-level x-tolvane- members and with "type" set to "string".
json::Value enum_default_probe_document(const json::Value& schema);

// True when some enum of the probe's lowered API has a member whose wire value is the default; true too when
// the probe document does not read. An error only when the probe's lowering options cannot be built.
[[nodiscard]] base::Result<bool> probe_enum_default(const json::Value& schema, std::string_view default_text,
                                                    const std::filesystem::path& spec);

}  // namespace tolvane::document_refusals
