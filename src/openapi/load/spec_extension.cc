// Which reader a document path selects: its extension, compared without regard to ASCII case.
#include "openapi/load/spec_extension.h"

#include <string_view>

#include "platform/utf8.h"

namespace tolvane::openapi {

namespace {

// The last component that names something: empty segments and "." are not components of their own, so
// "dir/spec.yaml/" and "dir/spec.yaml/." both end in spec.yaml.
std::optional<std::string_view> file_name(std::string_view path) {
  while (!path.empty()) {
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!last.empty() && last != ".") {
      if (last == "..") return std::nullopt;
      return last;
    }
    if (slash == std::string_view::npos) break;
    path = path.substr(0, slash);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> spec_extension(const std::filesystem::path& path) {
  const std::optional<std::string_view> name = file_name(path.native());
  if (!name) return std::nullopt;
  const std::size_t dot = name->rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string extension(name->substr(dot + 1));
  if (!platform::is_valid_utf8(extension)) return std::nullopt;
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

std::optional<SpecFormat> spec_format(const std::filesystem::path& path) {
  const std::optional<std::string> extension = spec_extension(path);
  if (!extension) return std::nullopt;
  if (*extension == "json") return SpecFormat::Json;
  if (*extension == "yaml" || *extension == "yml") return SpecFormat::Yaml;
  return std::nullopt;
}

}  // namespace tolvane::openapi
