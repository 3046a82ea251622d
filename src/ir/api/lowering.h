// API lowering as the generation pipeline calls it: the options made from the settings, and the lowered API.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "ir/api/lowering_options.h"
#include "openapi/model/open_api.h"
#include "settings/resolution.h"

namespace tolvane::ir {

// The options from the resolved settings and the document's info title (empty when it has none): the package
// name given, else made from the title, else "client"; the client class name configured, else "{}Api" of the
// package name's words in PascalCase. A name made from the title that could not work is replaced by a near one
// that does (`title_name_changes`), with one warning added to `warnings` when given.
// InvalidPackageName when the package name is not one plain path component, PackageNameNotIdentifier when Python
// cannot import it, and ClientClassNameNotIdentifier when the client class name is no valid class name.
[[nodiscard]] base::Result<LoweringOptions> build_lowering_options(const settings::ResolvedSettings& settings,
                                                                   std::string_view title,
                                                                   base::Warnings* warnings = nullptr);

// A module name from free text: apostrophes dropped, other characters but ASCII letters and digits as
// spaces, snake case, no "_" beside digits, ASCII identifier; no reserved-word escape.
std::string alnum_snake_name(std::string_view text);

// The package name a title makes, whether or not it can serve: `alnum_snake_name`, "client" when empty.
std::string title_package_name(std::string_view title);
// "{}Api" of the package name's words in PascalCase.
std::string default_client_class_name(std::string_view package);

// A name made from the title that could not work, and the one the SDK uses instead.
struct TitleNameChange {
  std::string_view setting;  // the setting that names it: package-name, project-name or client-class-name
  std::string what;          // "package name", ...
  std::string made;
  std::string why;  // why the name made cannot serve, after the name: ", a Python keyword, ..." or ", which ..."
  std::string used;
  friend bool operator==(const TitleNameChange&, const TitleNameChange&) = default;
};

// The names of the title (`title_package_name`, the project after it, `default_client_class_name` of it) that
// are replaced when no setting names them: a package that is a keyword, a module that the installed SDK would
// hide or replace, or the distribution of a package the SDK depends on, by "{}_api" of it; a project with a
// leading "_" (a title starting with a digit) without it; a client class starting with a digit with "_" before.
std::vector<TitleNameChange> title_name_changes(std::string_view title);

// Cannot fail. With `last_pass`, the name of one of `lowering_passes()`, the API as it stands after that pass.
LoweredApi lower_document(const openapi::OpenApi& document, const LoweringOptions& options,
                          std::string_view last_pass = {});

struct LoweredApis {
  LoweredApi api;
  // The document lowered without its operations' `x-tolvane-sdk-group-name` and `x-tolvane-sdk-method-name`,
  // when any operation carries one: the names Vorn, which knows only its own extensions, would give.
  std::optional<LoweredApi> without_naming_extensions;
};

// lower_document, and the lowering without the naming extensions beside it, sharing the component types. Only reads
// the document, which other threads may read beside it. Cannot fail.
LoweredApis lower_document_both_ways(const openapi::OpenApi& document, const LoweringOptions& options);

}  // namespace tolvane::ir
