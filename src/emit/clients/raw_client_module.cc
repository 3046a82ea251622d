// raw_client.py. A first pass renders the classes and finds the names imported from two modules; when there are
// any, a second pass renders with those names aliased.
#include "emit/clients/raw_client_module.h"

#include <algorithm>
#include <utility>

#include "emit/clients/client_class_names.h"
#include "emit/clients/raw_endpoint_method.h"
#include "emit/clients/types_on_first_use.h"
#include "emit/package/package_paths.h"
#include "emit/python/generated_header.h"
#include "emit/python/import_aliases.h"
#include "emit/templating/template_environment.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit::clients {
namespace {

python::ModuleLocation location_of(const std::string& path) {
  return path.empty() ? python::ModuleLocation::root() : python::ModuleLocation::sub_package(path);
}

void record_module_imports(std::span<const ir::Endpoint* const> endpoints, python::ImportSet& imports) {
  imports.import_from_core("client_wrapper", "AsyncClientWrapper");
  imports.import_from_core("client_wrapper", "SyncClientWrapper");
  if (endpoints.empty()) return;
  imports.import_module("typing");
  imports.import_from("json.decoder", "JSONDecodeError");
  imports.import_from_core("api_error", "ApiError");
  if (std::any_of(endpoints.begin(), endpoints.end(), [](const ir::Endpoint* e) { return !e->pagination; })) {
    imports.import_from_core("http_response", "AsyncHttpResponse");
    imports.import_from_core("http_response", "HttpResponse");
  }
  imports.import_from_core("request_options", "RequestOptions");
}

// The methods of one raw class, one per endpoint, each after an empty line.
std::string raw_client_methods(std::span<const ir::Endpoint* const> endpoints, bool is_async,
                               const base::DepartureOptions& departures, python::ImportSet& imports) {
  std::string text;
  for (const ir::Endpoint* endpoint : endpoints) {
    text += "\n\n";
    text += render_raw_endpoint_method(*endpoint, is_async, departures, imports);
  }
  return text;
}

}  // namespace

RawClientClassNames raw_client_class_names(std::string_view path, std::string_view client_class_name) {
  if (path.empty()) {
    return {"Raw" + std::string(client_class_name), "AsyncRaw" + std::string(client_class_name)};
  }
  return {raw_sub_client_class_name(path, false), raw_sub_client_class_name(path, true)};
}

base::Result<base::GeneratedFile> write_raw_client(const templating::Environment& environment,
                                                   std::string_view package, std::string_view client_class_name,
                                                   const base::DepartureOptions& departures, const std::string& path,
                                                   std::span<const ir::Endpoint* const> endpoints,
                                                   const python::TypeNamespaces& type_namespaces,
                                                   const TypeImportReach* type_reach) {
  const RawClientClassNames names = raw_client_class_names(path, client_class_name);

  python::ImportSet imports(location_of(path), type_namespaces);
  std::string sync_methods;
  std::string async_methods;
  std::string sync_wrapper;
  std::string async_wrapper;
  // Records the imports and renders the methods of both classes, and names the wrappers as `imports` gives them.
  const auto render_classes = [&] {
    record_module_imports(endpoints, imports);
    const std::string wrapper_module = python::relative_prefix(imports.location()) + "core.client_wrapper";
    sync_wrapper = imports.imported_name(wrapper_module, "SyncClientWrapper");
    async_wrapper = imports.imported_name(wrapper_module, "AsyncClientWrapper");
    sync_methods = raw_client_methods(endpoints, false, departures, imports);
    async_methods = raw_client_methods(endpoints, true, departures, imports);
  };
  render_classes();
  // A name imported from two modules is aliased, and the classes rendered again so that each reference reaches
  // its own import; without one the second pass would render the same texts with the same imports.
  const auto aliases = python::assign_import_aliases(imports);
  if (!aliases.empty()) {
    imports = python::ImportSet(location_of(path), type_namespaces);
    imports.set_aliases(aliases);
    render_classes();
  }
  const bool has_body =
      std::any_of(endpoints.begin(), endpoints.end(), [](const ir::Endpoint* e) { return e->body.has_value(); });
  templating::ValueList type_checking;
  std::string first_use;
  if (auto texts = import_types_on_first_use(departures, type_reach, imports)) {
    type_checking = std::move(texts->type_checking);
    first_use = std::move(texts->call);
  }

  // The methods of a large client run to megabytes: each text is moved into the context rather than copied.
  templating::TemplateContext values;
  values.emplace("header", std::string(python::kGeneratedHeader));
  values.emplace("imports", imports.render());
  values.emplace("type_checking", templating::Value::list(std::move(type_checking)));
  values.emplace("first_use", std::move(first_use));
  values.emplace("omit", templating::Value::boolean(has_body));
  values.emplace("sync_name", names.sync_name);
  values.emplace("sync_wrapper", std::move(sync_wrapper));
  values.emplace("sync_methods", std::move(sync_methods));
  values.emplace("async_name", names.async_name);
  values.emplace("async_wrapper", std::move(async_wrapper));
  values.emplace("async_methods", std::move(async_methods));
  auto text = templating::render_template(environment, "raw_client.py", path, values);
  if (!text.ok()) return std::move(text).error();
  const std::string directory = path.empty() ? "" : path + "/";
  return base::GeneratedFile{package::source_path(package, directory + "raw_client.py"),
                             std::move(text).value()};
}

}  // namespace tolvane::emit::clients
