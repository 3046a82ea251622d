// Which reader a document path selects: its extension, compared without regard to ASCII case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tolvane::openapi {

enum class SpecFormat { Json, Yaml };

// The extension of the path's last component, lower-cased in ASCII: the text after the last "." of the
// file name, when that "." is not the name's first character. None when the path ends in a root, "." or
// "..", when the name has no such ".", or when the extension is not UTF-8. "spec." has the empty one.
std::optional<std::string> spec_extension(const std::filesystem::path& path);

// "json" selects JSON, "yaml" and "yml" select YAML; anything else selects nothing.
std::optional<SpecFormat> spec_format(const std::filesystem::path& path);

}  // namespace tolvane::openapi
