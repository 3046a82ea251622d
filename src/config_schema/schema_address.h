// Where the configuration's JSON Schema and documentation are published; `init` and `schema` share them.
#pragma once

#include <string_view>

namespace tolvane::config_schema {

inline constexpr std::string_view kConfigSchemaUrl = "https://tolvane.dev/schema/tolvane.schema.json";
inline constexpr std::string_view kConfigDocsUrl = "https://tolvane.dev/docs/configuration";
inline constexpr std::string_view kJsonSchemaDraft = "https://json-schema.org/draft/2020-12/schema";

}  // namespace tolvane::config_schema
