// A sub-client's client module: both classes from the client class template, with type-checking imports of the
// child clients when there are children.
#include "emit/clients/client_module.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "emit/clients/client_class_names.h"
#include "emit/clients/client_method.h"
#include "emit/clients/client_tree.h"
#include "emit/clients/types_on_first_use.h"
#include "emit/package/package_paths.h"
#include "emit/python/generated_header.h"
#include "emit/templating/template_environment.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit::clients {
namespace {

// The child class names this module imports under an alias: apart from the reference, those that equal its own
// classes' names or that two children both export.
std::set<std::string> children_imported_apart(const ClientContext& context) {
  // Without the departure the set is empty, so each child class is imported under its own name.
  if (!departs(context.api->options.departures, base::Departure::kSubclientClassesImportedApart)) return {};
  // The module's own two class names are passed in because a child class of the same name,
  // imported unaliased, would clash with the class defined here.
  return child_classes_imported_apart(
      context.children, {sub_client_class_name(context.path, false), sub_client_class_name(context.path, true)}, true);
}

// Runs once for each form against the same import set, so the imports of both classes add up.
// Methods keep the order of `endpoints`, and a template failure is returned to the caller.
base::Result<std::string> render_client_class(const templating::Environment& environment,
                                              const ClientContext& context,
                                              std::span<const ir::Endpoint* const> endpoints, bool is_async,
                                              python::ImportSet& imports) {
  const std::string class_name = sub_client_class_name(context.path, is_async);
  templating::ValueList methods;
  for (const ir::Endpoint* endpoint : endpoints) {
    methods.emplace_back(render_client_method(context, *endpoint, is_async, imports));
  }
  // The arrow is part of the value, so the template can place it directly after the parameter list
  // and an empty text leaves no trace.
  const bool annotated = departs(context.api->options.departures, base::Departure::kSubclientReturnAnnotation);
  const std::set<std::string> apart = children_imported_apart(context);
  templating::ValueList children;
  for (const std::string& child : context.children) {
    const std::string name = sub_client_class_name(child, is_async);
    // The local name and the import clause are derived from the same set that the type-checking
    // imports use, so an annotation refers to the name under which the class was imported. For the
    // child path admin/users, the attribute is users.
    const std::string cls = child_class_local_name(last_segment(child), name, apart);
    children.push_back(templating::Value::map({
        {"attr", last_segment(child)},
        {"cls", cls},
        {"import", child_class_import(last_segment(child), name, apart)},
        {"returns", annotated ? " -> " + cls : ""},
    }));
  }
  const templating::TemplateContext values{
      {"class_name", class_name},
      {"wrapper", is_async ? "AsyncClientWrapper" : "SyncClientWrapper"},
      {"raw_client_cls", raw_sub_client_class_name(context.path, is_async)},
      {"methods", templating::Value::list(std::move(methods))},
      {"children", templating::Value::list(std::move(children))},
  };
  return templating::render_template(environment, "client_class.py", class_name, values);
}

// The child clients for type checkers only, so that importing this module imports no child.
templating::ValueList type_checking_imports(const ClientContext& context) {
  // Sorts a copy, so the import lines are in byte order while the class template still receives
  // the children in the tree's order.
  std::vector<std::string> paths = context.children;
  std::ranges::stable_sort(paths);
  const std::set<std::string> apart = children_imported_apart(context);
  templating::ValueList lines;
  for (const std::string& path : paths) {
    const auto [first, second] = sub_client_class_names_in_import_order(path);
    const std::string attr = last_segment(path);
    // One line can serve both classes only if neither needs an alias. For the path admin/users
    // with classes A and B that line is: from .users.client import A, B. If either needs an alias,
    // each class gets a line of its own.
    if (!apart.contains(first) && !apart.contains(second)) {
      lines.emplace_back("from ." + attr + ".client import " + first + ", " + second);
      continue;
    }
    for (const std::string* name : {&first, &second}) {
      lines.emplace_back("from ." + attr + ".client import " + child_class_import(attr, *name, apart));
    }
  }
  return lines;
}

}  // namespace

// Renders both classes first, then the imports they asked for, and finally the module around them.
// `context.api` and `context.type_namespaces` are dereferenced unchecked and must be set;
// `type_reach` may be null.
base::Result<base::GeneratedFile> write_client(const templating::Environment& environment,
                                               const ClientContext& context,
                                               std::span<const ir::Endpoint* const> endpoints) {
  python::ImportSet imports(python::ModuleLocation::sub_package(context.path), *context.type_namespaces);
  imports.import_module("typing");
  imports.import_from_core("client_wrapper", "AsyncClientWrapper");
  imports.import_from_core("client_wrapper", "SyncClientWrapper");
  // Only endpoint methods take request options, so a client that merely groups children does not
  // import the name.
  if (!endpoints.empty()) imports.import_from_core("request_options", "RequestOptions");
  imports.import_from(".raw_client", raw_sub_client_class_name(context.path, false));
  imports.import_from(".raw_client", raw_sub_client_class_name(context.path, true));

  // Both classes must be rendered before `imports.render()` is called below, since their methods
  // add to the set as they are written. A failure in either ends the function without a file.
  TOLVANE_ASSIGN_OR_RETURN(const std::string sync_class,
                           render_client_class(environment, context, endpoints, false, imports));
  TOLVANE_ASSIGN_OR_RETURN(const std::string async_class,
                           render_client_class(environment, context, endpoints, true, imports));
  // One endpoint with a body is enough, and the flag applies to the module as a whole, not to a
  // single class.
  const bool has_body =
      std::ranges::any_of(endpoints, [](const ir::Endpoint* endpoint) { return endpoint->body.has_value(); });
  templating::ValueList type_checking = type_checking_imports(context);
  std::string first_use;
  // Called once the import set holds what both classes need and before it is rendered. Its
  // type-checking lines follow those of the children; without a result, `first_use` stays empty
  // and only the children's lines remain.
  if (auto texts = import_types_on_first_use(context.api->options.departures, context.type_reach, imports)) {
    for (templating::Value& line : texts->type_checking) type_checking.push_back(std::move(line));
    first_use = std::move(texts->call);
  }

  const templating::TemplateContext values{
      {"header", std::string(python::kGeneratedHeader)},
      {"imports", imports.render()},
      {"type_checking", templating::Value::list(std::move(type_checking))},
      {"first_use", std::move(first_use)},
      {"omit", templating::Value::boolean(has_body)},
      {"sync_class", sync_class},
      {"async_class", async_class},
  };
  // The sub-client path labels a failure here, whereas a failure in a class template carries the
  // class name.
  TOLVANE_ASSIGN_OR_RETURN(std::string text,
                           templating::render_template(environment, "client_module.py", context.path, values));
  const std::string package = context.api->options.package_name;
  return base::GeneratedFile{package::source_path(package, context.path + "/client.py"), std::move(text)};
}

}  // namespace tolvane::emit::clients
