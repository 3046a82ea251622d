// API lowering as the generation pipeline calls it: the options of one lowering and the lowered API.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"
#include "settings/default_max_retries.h"
#include "settings/setting_words.h"

namespace tolvane::ir {

// The options of one lowering; the fields the pipeline and output writing read.
struct LoweringOptions {
  std::filesystem::path spec;
  std::filesystem::path output;
  std::string package_name;  // after its defaulting; one plain path component
  std::string project_name;  // the distribution name; the package name when not given
  std::optional<std::string> client_class_name;  // as configured; the lowering applies the default
  std::uint32_t default_max_retries = settings::kDefaultMaxRetries;
  settings::EnumType enum_type = settings::EnumType::PythonEnums;
  settings::Layout layout = settings::Layout::Packaged;
  settings::ExtraFields extra_fields = settings::ExtraFields::Allow;
};

// The options from the settings and the document's info title (empty when it has none): the package name
// given, else made from the title, else "client"; InvalidPackageName when it is not one plain path component,
// PackageNameNotIdentifier when Python cannot import it, and ClientClassNameNotIdentifier when the client
// class name (as configured, else the default made from the package name) is no valid class name.
[[nodiscard]] base::Result<LoweringOptions> build_lowering_options(
    const std::filesystem::path& spec, const std::filesystem::path& output,
    const std::optional<std::string>& package_name, const std::optional<std::string>& project_name,
    const std::optional<std::string>& client_class_name, settings::ExtraFields extra_fields, const std::string& title);

// A module name from free text: apostrophes dropped, other characters but ASCII letters and digits as
// spaces, snake case, no "_" beside digits, ASCII identifier; no reserved-word escape.
std::string alnum_snake_name(std::string_view text);

// The configured client class name, else "{}Api" of the package name's words in PascalCase.
std::string client_class_name_of(const LoweringOptions& options);

// Cannot fail.
LoweredApi lower_document(const openapi::OpenApi& document, const LoweringOptions& options);

}  // namespace tolvane::ir
