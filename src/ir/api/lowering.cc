// API lowering as the generation pipeline calls it: the options of one lowering and the lowered API.
#include "ir/api/lowering.h"

#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/name_words.h"
#include "naming/words.h"
#include "platform/utf8.h"

namespace tolvane::ir {

namespace {

bool is_plain_path_component(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

}  // namespace

std::string alnum_snake_name(std::string_view text) {
  std::string spaced;
  for (const char32_t c : platform::decode_utf8(text)) {
    if (c == U'\'' || c == U'\u2019') continue;
    spaced.push_back(naming::is_letter_or_digit(c) ? static_cast<char>(c) : ' ');
  }
  return naming::ascii_identifier(naming::drop_underscores_beside_digits(naming::snake_case(spaced)));
}

base::Result<LoweringOptions> build_lowering_options(const std::filesystem::path& spec,
                                                    const std::filesystem::path& output,
                                                    const std::optional<std::string>& package_name,
                                                    const std::optional<std::string>& project_name,
                                                    const std::optional<std::string>& client_class_name,
                                                    settings::ExtraFields extra_fields, const std::string& title) {
  std::string package = package_name ? *package_name : alnum_snake_name(title);
  if (!package_name && package.empty()) package = "client";
  if (!is_plain_path_component(package)) return base::errors::InvalidPackageName{std::move(package)};
  LoweringOptions options;
  options.spec = spec;
  options.output = output;
  options.project_name = project_name ? *project_name : package;
  options.package_name = std::move(package);
  options.client_class_name = client_class_name;
  options.extra_fields = extra_fields;
  return options;
}

LoweredApi lower_document(const openapi::OpenApi&, const LoweringOptions&) { return LoweredApi{}; }

}  // namespace tolvane::ir
