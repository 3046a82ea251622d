// environment.py from its template: an enum of base URLs, or a class with one attribute per URL and one instance
// per environment.
#include "emit/clients/environment_module.h"

#include <string>
#include <utility>

#include "emit/package/package_paths.h"
#include "emit/python/generated_header.h"
#include "emit/python/string_text.h"
#include "emit/templating/template_environment.h"

namespace tolvane::emit::clients {
namespace {

using templating::Value;
using templating::ValueList;

// Turns the lowered environments into the values of the environment.py template and renders it.
// Servers and per-server URL fields take the same shape, a name and a URL that is already a Python
// string literal, so the template must not quote the URL again. The rendered text is returned with
// its path inside the package, and nothing is written to disk here.
Value named_url(const ir::EnvironmentUrl& url) {
  return Value::map({{"name", url.name}, {"url", python::verbatim_string_literal(url.url)}});
}

}  // namespace

base::Result<base::GeneratedFile> write_environment_module(const templating::Environment& environment,
                                                           std::string_view package,
                                                           const ir::Environments& environments) {
  // The default environment is put first, ahead of the others in their own order.
  ValueList all{named_url(environments.default_environment)};
  for (const ir::EnvironmentUrl& other : environments.other_environments) all.push_back(named_url(other));
  ValueList url_fields;
  for (const ir::EnvironmentUrl& field : environments.url_fields) url_fields.push_back(named_url(field));
  const templating::TemplateContext values{
      {"header", std::string(python::kGeneratedHeader)},
      {"class_name", environments.class_name},
      {"environments", Value::list(std::move(all))},
      {"url_fields", Value::list(std::move(url_fields))},
  };
  // A failed render returns from here with its error, so no file with partial text is produced.
  TOLVANE_ASSIGN_OR_RETURN(std::string text,
                           templating::render_template(environment, "environment.py", "environment.py", values));
  return base::GeneratedFile{package::source_path(package, "environment.py"), std::move(text)};
}

}  // namespace tolvane::emit::clients
