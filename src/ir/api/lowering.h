// API lowering as the generation pipeline calls it: the options made from the settings, and the lowered API.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "ir/api/lowered_api.h"
#include "ir/api/lowering_options.h"
#include "openapi/model/open_api.h"
#include "settings/resolution.h"

namespace tolvane::ir {

// The options from the resolved settings and the document's info title (empty when it has none): the package
// name given, else made from the title, else "client"; the client class name configured, else "{}Api" of the
// package name's words in PascalCase. InvalidPackageName when the package name is not one plain path component,
// PackageNameNotIdentifier when Python cannot import it, and ClientClassNameNotIdentifier when the client class
// name is no valid class name.
[[nodiscard]] base::Result<LoweringOptions> build_lowering_options(const settings::ResolvedSettings& settings,
                                                                   std::string_view title);

// A module name from free text: apostrophes dropped, other characters but ASCII letters and digits as
// spaces, snake case, no "_" beside digits, ASCII identifier; no reserved-word escape.
std::string alnum_snake_name(std::string_view text);

// Cannot fail.
LoweredApi lower_document(const openapi::OpenApi& document, const LoweringOptions& options);

struct LoweredApis {
  LoweredApi api;
  // The document lowered without its operations' `x-tolvane-sdk-group-name` and `x-tolvane-sdk-method-name`,
  // when any operation carries one: the names Vorn, which knows only its own extensions, would give.
  std::optional<LoweredApi> without_naming_extensions;
};

// lower_document, and the lowering without the naming extensions beside it, sharing the component types. The
// document is given back as it came. Cannot fail.
LoweredApis lower_document_both_ways(openapi::OpenApi& document, const LoweringOptions& options);

// Whether lower_document_both_ways sets anything of the document aside while it runs (a discriminator that leads
// nowhere, an operation's own naming extension). When it does not, it only reads the document, which other
// threads may then read beside it.
bool lowering_sets_aside(const openapi::OpenApi& document);

}  // namespace tolvane::ir
