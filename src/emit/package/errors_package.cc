// The errors package: each class module rendered from the error template, with import aliases when the body type
// brings a second name ApiError.
#include "emit/package/errors_package.h"

#include <string>
#include <utility>

#include "emit/package/package_init.h"
#include "emit/package/package_paths.h"
#include "emit/python/annotation.h"
#include "emit/python/generated_header.h"
#include "emit/python/import_aliases.h"
#include "emit/templating/template_environment.h"
#include "naming/identifiers.h"

namespace tolvane::emit::package {
namespace {

constexpr std::string_view kApiErrorModule = "..core.api_error";

// What every error module imports before its body type: typing for the headers annotation, and the base class.
void import_base(python::ImportSet& imports) {
  imports.import_module("typing");
  imports.import_from(kApiErrorModule, "ApiError");
}

base::Result<base::GeneratedFile> write_error_module(const templating::Environment& environment,
                                                     std::string_view package, const ir::ErrorClass& error,
                                                     const python::TypeNamespaces& type_namespaces) {
  python::ImportSet scratch(python::ModuleLocation::errors(), type_namespaces);
  import_base(scratch);
  python::python_annotation(error.body_type, scratch, false);

  python::ImportSet imports(python::ModuleLocation::errors(), type_namespaces);
  imports.set_aliases(python::assign_import_aliases(scratch));
  import_base(imports);
  const std::string base = imports.imported_name(kApiErrorModule, "ApiError");
  const std::string body_type = python::python_annotation(error.body_type, imports, false);

  const templating::TemplateContext values{
      {"header", std::string(python::kGeneratedHeader)},
      {"imports", imports.render()},
      {"class_name", error.class_name},
      {"base", base},
      {"body_type", body_type},
      {"status_code", templating::Value::integer(error.status_code)},
  };
  auto text = templating::render_template(environment, "error.py", error.class_name, values);
  if (!text.ok()) return std::move(text).error();
  return base::GeneratedFile{
      source_path(package, "errors/" + naming::snake_name(error.class_name) + ".py"),
      std::move(text).value()};
}

}  // namespace

base::Result<std::vector<base::GeneratedFile>> write_errors(const templating::Environment& environment,
                                                            std::string_view package,
                                                            std::span<const ir::ErrorClass> errors,
                                                            const python::TypeNamespaces& type_namespaces) {
  std::vector<base::GeneratedFile> files;
  if (errors.empty()) return files;
  std::string type_checking;
  std::vector<LazyEntry> entries;
  std::vector<std::string> names;
  for (const ir::ErrorClass& error : errors) {
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile file,
                             write_error_module(environment, package, error, type_namespaces));
    files.push_back(std::move(file));
    const std::string module = naming::snake_name(error.class_name);
    type_checking += type_checking_line("." + module, {error.class_name});
    entries.push_back({error.class_name, "." + module});
    names.push_back(error.class_name);
  }
  TOLVANE_ASSIGN_OR_RETURN(std::string init,
                           render_lazy_init(environment, type_checking, std::move(entries), std::move(names)));
  files.push_back({source_path(package, "errors/__init__.py"), std::move(init)});
  return files;
}

}  // namespace tolvane::emit::package
