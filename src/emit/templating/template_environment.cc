// The template environment of one emission and rendering with the Render error.
#include "emit/templating/template_environment.h"

#include <string>

#include "emit/python/docstring.h"
#include "emit/templating/embedded_templates.h"
#include "platform/invariant.h"

namespace tolvane::emit::templating {

// Gathers the `docstring` filter and the embedded templates into one environment, and renders from
// it. Building treats a bad template as a broken invariant, because the texts are fixed at build
// time, while rendering hands a failure back as a Render error for the caller to pass on. The
// filter is registered first, since compile_template refuses filter names it does not know.
templating::Environment build_template_environment() {
  templating::Environment environment;
  environment.add_filter("docstring", [](const templating::Value& value) -> templating::FilterResult {
    if (value.kind() != templating::ValueKind::Text) {
      return templating::TemplateError(std::string("expects a text, not ") +
                                       templating::value_kind_name(value.kind()));
    }
    return templating::Value(python::render_docstring(value.as_text(), 1, true));
  });
  for (const templating::EmbeddedTemplate& embedded : templating::embedded_templates()) {
    auto added = environment.add_template(std::string(embedded.name), embedded.text, embedded.keys);
    if (!added.ok()) {
      // The message names the template by its stem: "object.py" is cut at the first dot to
      // "object".
      const std::string stem(embedded.name.substr(0, embedded.name.find('.')));
      const std::string what = stem + " template compiles: " + added.error().message;
      TOLVANE_INVARIANT(false, what.c_str());
    }
  }
  // Asked only after the loop, so a template may include one that is added later.
  if (auto missing = environment.missing_include()) {
    const std::string what = "templates compile: " + *missing;
    TOLVANE_INVARIANT(false, what.c_str());
  }
  return environment;
}

base::Result<std::string> render_template(const templating::Environment& environment, std::string_view name,
                                         std::string_view label, const TemplateContext& context) {
  auto rendered = environment.render(name, context);
  if (!rendered.ok()) return base::errors::Render{std::string(label), std::move(rendered).error().message};
  return std::move(rendered).value();
}

}  // namespace tolvane::emit::templating
