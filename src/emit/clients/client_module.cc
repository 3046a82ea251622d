// A sub-client's client module: both classes from the client class template, with type-checking imports of the
// child clients when there are children.
#include "emit/clients/client_module.h"

#include <algorithm>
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

base::Result<std::string> render_client_class(const templating::Environment& environment,
                                              const ClientContext& context,
                                              std::span<const ir::Endpoint* const> endpoints, bool is_async,
                                              python::ImportSet& imports) {
  const std::string class_name = sub_client_class_name(context.path, is_async);
  templating::ValueList methods;
  for (const ir::Endpoint* endpoint : endpoints) {
    methods.emplace_back(render_client_method(context, *endpoint, is_async, imports));
  }
  const bool annotated = departs(context.api->options.departures, base::Departure::kSubclientReturnAnnotation);
  templating::ValueList children;
  for (const std::string& child : context.children) {
    const std::string cls = sub_client_class_name(child, is_async);
    children.push_back(templating::Value::map({
        {"attr", last_segment(child)},
        {"cls", cls},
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
templating::ValueList type_checking_imports(const std::vector<std::string>& children) {
  std::vector<std::string> paths = children;
  std::ranges::stable_sort(paths);
  templating::ValueList lines;
  for (const std::string& path : paths) {
    const auto [first, second] = sub_client_class_names_in_import_order(path);
    lines.emplace_back("from ." + last_segment(path) + ".client import " + first + ", " + second);
  }
  return lines;
}

}  // namespace

base::Result<base::GeneratedFile> write_client(const templating::Environment& environment,
                                               const ClientContext& context,
                                               std::span<const ir::Endpoint* const> endpoints) {
  python::ImportSet imports(python::ModuleLocation::sub_package(context.path), *context.type_namespaces);
  imports.import_module("typing");
  imports.import_from_core("client_wrapper", "AsyncClientWrapper");
  imports.import_from_core("client_wrapper", "SyncClientWrapper");
  if (!endpoints.empty()) imports.import_from_core("request_options", "RequestOptions");
  imports.import_from(".raw_client", raw_sub_client_class_name(context.path, false));
  imports.import_from(".raw_client", raw_sub_client_class_name(context.path, true));

  TOLVANE_ASSIGN_OR_RETURN(const std::string sync_class,
                           render_client_class(environment, context, endpoints, false, imports));
  TOLVANE_ASSIGN_OR_RETURN(const std::string async_class,
                           render_client_class(environment, context, endpoints, true, imports));
  const bool has_body =
      std::ranges::any_of(endpoints, [](const ir::Endpoint* endpoint) { return endpoint->body.has_value(); });
  templating::ValueList type_checking = type_checking_imports(context.children);
  std::string first_use;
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
  TOLVANE_ASSIGN_OR_RETURN(std::string text,
                           templating::render_template(environment, "client_module.py", context.path, values));
  const std::string package = context.api->options.package_name;
  return base::GeneratedFile{package::source_path(package, context.path + "/client.py"), std::move(text)};
}

}  // namespace tolvane::emit::clients
