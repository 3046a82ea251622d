// API lowering as the generation pipeline calls it: the options of one lowering and the lowered API.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"
#include "openapi/model/open_api.h"
#include "settings/setting_words.h"

namespace tolvane::ir {

// The options of one lowering; the fields the pipeline and output writing read.
struct LoweringOptions {
  std::filesystem::path spec;
  std::filesystem::path output;
  std::string package_name;  // after its defaulting
  std::uint32_t default_max_retries = 2;
  settings::EnumType enum_type = settings::EnumType::PythonEnums;
  settings::Layout layout = settings::Layout::Packaged;
  settings::ExtraFields extra_fields = settings::ExtraFields::Allow;
};

// The lowered API from which every file is written. Its fields come with API lowering.
struct LoweredApi {};

// False until lower_document is built; the pipeline stops before it while it is not.
inline constexpr bool kLoweringBuilt = false;

// The options from the settings and the document's info title (empty when it has none); InvalidPackageName
// when the package name is not one plain path component.
[[nodiscard]] cli::Result<LoweringOptions> build_lowering_options(
    const std::filesystem::path& spec, const std::filesystem::path& output,
    const std::optional<std::string>& package_name, const std::optional<std::string>& project_name,
    const std::optional<std::string>& client_class_name, settings::ExtraFields extra_fields,
    const std::string& title);

// Cannot fail.
LoweredApi lower_document(const openapi::OpenApi& document, const LoweringOptions& options);

}  // namespace tolvane::ir
