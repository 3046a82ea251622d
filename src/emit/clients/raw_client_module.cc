// raw_client.py. A first pass renders the classes and finds the names imported from two modules; when there are
// any, a second pass renders with those names aliased.
#include "emit/clients/raw_client_module.h"

#include <algorithm>
#include <utility>

#include "emit/clients/client_class_names.h"
#include "emit/clients/raw_endpoint_method.h"
#include "emit/generated_header.h"
#include "emit/package/package_paths.h"
#include "emit/python/import_aliases.h"
#include "emit/python/indentation.h"
#include "emit/template_environment.h"

namespace tolvane::emit {
namespace {

constexpr std::string_view kOmit = "OMIT = typing.cast(typing.Any, ...)\n\n\n";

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

}  // namespace

RawClientClassNames raw_client_class_names(std::string_view path, std::string_view client_class_name) {
  if (path.empty()) {
    return {"Raw" + std::string(client_class_name), "AsyncRaw" + std::string(client_class_name)};
  }
  return {raw_sub_client_class_name(path, false), raw_sub_client_class_name(path, true)};
}

std::string render_raw_client_class(std::string_view class_name, std::string_view wrapper_name,
                                    std::span<const ir::Endpoint* const> endpoints, bool is_async,
                                    python::ImportSet& imports) {
  std::string text = "class " + std::string(class_name) + ":\n" +
                     python::indent(4) + "def __init__(self, *, client_wrapper: " + std::string(wrapper_name) + "):\n" +
                     python::indent(8) + "self._client_wrapper = client_wrapper";
  for (const ir::Endpoint* endpoint : endpoints) {
    text += "\n\n";
    text += render_raw_endpoint_method(*endpoint, is_async, imports);
  }
  return text;
}

base::Result<base::GeneratedFile> write_raw_client(const templating::Environment& environment,
                                                   std::string_view package, std::string_view client_class_name,
                                                   const std::string& path,
                                                   std::span<const ir::Endpoint* const> endpoints,
                                                   const python::TypeNamespaces& type_namespaces) {
  const RawClientClassNames names = raw_client_class_names(path, client_class_name);

  python::ImportSet imports(location_of(path), type_namespaces);
  std::string sync_class;
  std::string async_class;
  // Records the imports and renders both classes, the wrappers under the names `imports` gives them.
  const auto render_classes = [&] {
    record_module_imports(endpoints, imports);
    const std::string wrapper_module = python::relative_prefix(imports.location()) + "core.client_wrapper";
    sync_class = render_raw_client_class(names.sync_name, imports.imported_name(wrapper_module, "SyncClientWrapper"),
                                         endpoints, false, imports);
    async_class = render_raw_client_class(
        names.async_name, imports.imported_name(wrapper_module, "AsyncClientWrapper"), endpoints, true, imports);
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

  // The classes of a large client run to megabytes: the body is joined in place, and each text moved into the
  // context rather than copied.
  std::string body(has_body ? kOmit : "");
  body.reserve(body.size() + sync_class.size() + 3 + async_class.size());
  body += sync_class;
  std::string().swap(sync_class);
  body += "\n\n\n";
  body += async_class;
  std::string().swap(async_class);
  TemplateContext values;
  values.emplace("header", std::string(kGeneratedHeader));
  values.emplace("imports", imports.render());
  values.emplace("body", std::move(body));
  auto text = render_template(environment, "raw_client.py", path, values);
  if (!text.ok()) return std::move(text).error();
  const std::string directory = path.empty() ? "" : path + "/";
  return base::GeneratedFile{package_source_path(package, directory + "raw_client.py"),
                             std::move(text).value()};
}

}  // namespace tolvane::emit
