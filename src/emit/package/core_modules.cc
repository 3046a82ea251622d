// The fixed core/ modules as stored, with enum.py left out for literal enums, after core/__init__.py, which
// exports the pagers when used.
#include "emit/package/core_modules.h"

#include <array>
#include <string>
#include <utility>

#include "emit/package/package_paths.h"
#include "emit/templating/runtime_texts.h"
#include "emit/templating/template_environment.h"
#include "platform/invariant.h"

namespace tolvane::emit::package {
namespace {

// Builds the files of core/ from two sources: texts held in the runtime text table, copied
// unchanged, and core/__init__.py, rendered from a template in two forms. core_module_files puts
// the init file first and then walks the table, passing over five modules that have a function of
// their own below, so that a caller adds them only when needed. fixed_module_texts goes the other
// way, from a path to the texts that may stand there, and reads the same two sources.
constexpr std::string_view kCorePrefix = "core/";
constexpr std::string_view kInitPath = "core/__init__.py";
constexpr std::string_view kPaginationPath = "core/pagination.py";
constexpr std::string_view kFormEncoderPath = "core/form_encoder.py";
constexpr std::string_view kParameterStylesPath = "core/parameter_styles.py";
constexpr std::string_view kMergedFieldsPath = "core/merged_fields.py";
constexpr std::string_view kFirstUsePath = "core/first_use_imports.py";

// core/__init__.py without the pagers and with them; the same for every document, so rendered once.
const std::array<std::string, 2>& core_init_texts() {
  // The local static is filled on the first call, once even when several threads arrive together,
  // and lives until the program ends, so views into these strings stay valid.
  static const std::array<std::string, 2> texts = [] {
    const templating::Environment environment = templating::build_template_environment();
    const auto render = [&](bool uses_pagination) {
      auto text = templating::render_template(environment, "core_init.py", kInitPath,
                                  {{"pagination", templating::Value::boolean(uses_pagination)}});
      // The template and its one value do not depend on the input document, so a failure to render
      // is treated as a broken invariant and not returned as an error.
      TOLVANE_INVARIANT(text.ok(), "core/__init__.py renders");
      return std::move(text).value();
    };
    // The positions matter: callers take index 0 for the text without pagers and index 1 for the
    // one with them.
    return std::array<std::string, 2>{render(false), render(true)};
  }();
  return texts;
}

}  // namespace

std::vector<base::GeneratedFile> core_module_files(std::string_view package, settings::EnumType enum_type,
                                                   bool uses_pagination) {
  std::vector<base::GeneratedFile> files;
  files.push_back({source_path(package, kInitPath), core_init_texts()[uses_pagination ? 1 : 0]});
  for (const templating::RuntimeText& entry : templating::runtime_texts()) {
    // The paths named here must match the functions below. A module that has its own function but
    // is not named here would appear twice once a caller adds it.
    if (!entry.path.starts_with(kCorePrefix) || entry.path == kPaginationPath || entry.path == kFormEncoderPath ||
        entry.path == kParameterStylesPath || entry.path == kMergedFieldsPath || entry.path == kFirstUsePath) {
      continue;
    }
    if (entry.path == "core/enum.py" && enum_type != settings::EnumType::PythonEnums) continue;
    files.push_back({source_path(package, entry.path), std::string(entry.text)});
  }
  return files;
}

base::GeneratedFile pagination_module_file(std::string_view package) {
  const std::optional<std::string_view> text = templating::runtime_text(kPaginationPath);
  // The lookup gives an empty optional for an unknown path, so this must come before the
  // dereference; it fails when the path constant and the table disagree.
  TOLVANE_INVARIANT(text.has_value(), "the pagination module is compiled in");
  return {source_path(package, kPaginationPath), std::string(*text)};
}

base::GeneratedFile form_encoder_module_file(std::string_view package) {
  const std::optional<std::string_view> text = templating::runtime_text(kFormEncoderPath);
  TOLVANE_INVARIANT(text.has_value(), "the form encoder module is compiled in");
  return {source_path(package, kFormEncoderPath), std::string(*text)};
}

base::GeneratedFile parameter_styles_module_file(std::string_view package) {
  const std::optional<std::string_view> text = templating::runtime_text(kParameterStylesPath);
  TOLVANE_INVARIANT(text.has_value(), "the parameter styles module is compiled in");
  return {source_path(package, kParameterStylesPath), std::string(*text)};
}

base::GeneratedFile merged_fields_module_file(std::string_view package) {
  const std::optional<std::string_view> text = templating::runtime_text(kMergedFieldsPath);
  TOLVANE_INVARIANT(text.has_value(), "the query fields module is compiled in");
  return {source_path(package, kMergedFieldsPath), std::string(*text)};
}

base::GeneratedFile first_use_module_file(std::string_view package) {
  const std::optional<std::string_view> text = templating::runtime_text(kFirstUsePath);
  TOLVANE_INVARIANT(text.has_value(), "the first-use imports module is compiled in");
  return {source_path(package, kFirstUsePath), std::string(*text)};
}

std::vector<std::string_view> fixed_module_texts(std::string_view relative) {
  // Tested first because the init file has two possible texts and the caller does not say whether
  // pagers are used. Every other path gives one text or an empty list, and core/enum.py is looked
  // up whatever the enum type.
  if (relative == kInitPath) return {core_init_texts()[0], core_init_texts()[1]};
  if (const std::optional<std::string_view> text = templating::runtime_text(relative)) return {*text};
  return {};
}

}  // namespace tolvane::emit::package
