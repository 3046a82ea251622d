// The errors package: each class module rendered from the error template, with import aliases when the body type
// brings a second name ApiError.
#include "emit/package/errors_package.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "emit/package/package_init.h"
#include "emit/package/package_paths.h"
#include "emit/python/annotation.h"
#include "emit/python/generated_header.h"
#include "emit/python/import_aliases.h"
#include "emit/templating/template_environment.h"
#include "ir/api/error_class.h"
#include "ir/types/type_ref.h"
#include "naming/identifiers.h"

namespace tolvane::emit::package {
namespace {

// Turns each error class into a Python module of its own and then writes the __init__.py that
// exposes them all. For one class, the body type is first widened to take str where needed, then
// annotated twice: once to find out which names it imports, and once with the aliases that keep
// those names apart. write_errors gathers the module names as it goes, and the init file is
// rendered from them after the last class.
constexpr std::string_view kApiErrorModule = "..core.api_error";

// Looks through optionals and unions at any depth: an optional union of int and str admits text
// through its str member. Any counts too, since it already accepts a str.
bool admits_text(const ir::TypeRef& type) {
  if (type.is_primitive(ir::PrimitiveKind::Str) || type.is_primitive(ir::PrimitiveKind::Any)) return true;
  if (const auto* optional = type.get_if<ir::OptionalType>()) return admits_text(*optional->inner);
  if (const auto* group = type.get_if<ir::UnionType>()) return std::ranges::any_of(group->members, admits_text);
  return false;
}

// What the class takes as its body: the declared type, and str beside it where an answer that is no JSON is
// raised with its text, so that the raising code type-checks.
ir::TypeRef constructor_body_type(const ir::ErrorClass& error) {
  // Adding str to a type that already admits it would only repeat a member, so such a type is kept
  // as declared.
  if (!error.no_json_as_text || admits_text(error.body_type)) return error.body_type;
  // An optional is taken off first and put back at the end, so that str joins the inner type: an
  // optional Foo becomes an optional union of Foo and str, not a union with an optional inside it.
  const auto* optional = error.body_type.get_if<ir::OptionalType>();
  const ir::TypeRef& core = optional != nullptr ? *optional->inner : error.body_type;
  std::vector<ir::TypeRef> members;
  if (const auto* group = core.get_if<ir::UnionType>()) {
    // The members are copied out so that the union stays flat: A or B becomes A, B or str, in that
    // order.
    members = group->members;
  } else {
    members.push_back(core);
  }
  members.push_back(ir::TypeRef::primitive(ir::PrimitiveKind::Str));
  ir::TypeRef widened = ir::TypeRef::union_of(std::move(members));
  return optional != nullptr ? ir::make_optional(std::move(widened)) : widened;
}

// What every error module imports before its body type: typing for the headers annotation, and the base class.
void import_base(python::ImportSet& imports) {
  imports.import_module("typing");
  imports.import_from(kApiErrorModule, "ApiError");
}

base::Result<base::GeneratedFile> write_error_module(const templating::Environment& environment,
                                                     std::string_view package, const ir::ErrorClass& error,
                                                     const python::TypeNamespaces& type_namespaces) {
  // A trial run whose annotation text is thrown away; it only records the imports, because aliases
  // can be assigned only once all the names of the module are known. It must import the same
  // things as the real run below, or a clash could go unnoticed.
  python::ImportSet scratch(python::ModuleLocation::errors(), type_namespaces);
  import_base(scratch);
  const ir::TypeRef body = constructor_body_type(error);
  python::python_annotation(body, scratch, false);

  python::ImportSet imports(python::ModuleLocation::errors(), type_namespaces);
  // The aliases must be in place before the first import and annotation, since both the import
  // lines and the names used in the body are to follow them.
  imports.set_aliases(python::assign_import_aliases(scratch));
  import_base(imports);
  // Asked for by module and name because the base class may itself have been given an alias; the
  // template must use the name that is bound in this module.
  const std::string base = imports.imported_name(kApiErrorModule, "ApiError");
  const std::string body_type = python::python_annotation(body, imports, false);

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
  // With no error classes there is no package at all, not even an __init__.py.
  if (errors.empty()) return files;
  std::string type_checking;
  std::vector<LazyEntry> entries;
  std::vector<std::string> names;
  for (const ir::ErrorClass& error : errors) {
    // The first class that fails ends the whole call with its error, and the files made so far are
    // dropped.
    TOLVANE_ASSIGN_OR_RETURN(base::GeneratedFile file,
                             write_error_module(environment, package, error, type_namespaces));
    files.push_back(std::move(file));
    // Must be derived just as the file name is in write_error_module: a class whose snake name is
    // not_found_error is written to errors/not_found_error.py and imported from .not_found_error.
    // Two classes with the same snake name would share one path, so the names must stay distinct
    // after this conversion.
    const std::string module = naming::snake_name(error.class_name);
    type_checking += type_checking_line("." + module, {error.class_name});
    entries.push_back({error.class_name, "." + module});
    names.push_back(error.class_name);
  }
  // Comes after the loop because it needs every class, and it gives up both lists by moving them.
  TOLVANE_ASSIGN_OR_RETURN(std::string init,
                           render_lazy_init(environment, type_checking, std::move(entries), std::move(names)));
  files.push_back({source_path(package, "errors/__init__.py"), std::move(init)});
  return files;
}

}  // namespace tolvane::emit::package
