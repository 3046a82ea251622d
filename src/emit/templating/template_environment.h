// The template environment of one emission: the embedded templates and the `docstring` filter, and
// rendering that turns any engine failure into the Render error.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "emit/templating/template_renderer.h"
#include "emit/templating/template_value.h"

namespace tolvane::emit::templating {

using TemplateContext = templating::ValueMap;

// Built once per emission. A template that does not compile is a broken invariant ("{stem} template compiles").
templating::Environment build_template_environment();

// Renders the named template; a failure becomes Render with `label` as its file.
[[nodiscard]] base::Result<std::string> render_template(const templating::Environment& environment,
                                                       std::string_view name, std::string_view label,
                                                       const TemplateContext& context);

}  // namespace tolvane::emit::templating
