// The root client module: imports, type-checking block, the two classes and the module-level helpers.
#include "emit/clients/root_client_module.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "emit/clients/client_class_names.h"
#include "emit/clients/client_method.h"
#include "emit/clients/root_client_class.h"
#include "emit/clients/types_on_first_use.h"
#include "emit/package/package_paths.h"
#include "emit/python/generated_header.h"
#include "emit/templating/template_environment.h"
#include "ir/api/endpoint.h"
#include "ir/api/operation_security.h"

namespace tolvane::emit::clients {
namespace {

// Decides whether the module imports datetime: one client header that takes a date is enough, and
// an API without client headers gives false.
bool some_header_takes_a_date(const ir::LoweredApi& api) {
  return std::ranges::any_of(api.client_headers, [](const ir::ClientHeader& header) { return ir::takes_date(header); });
}

// Some credential may come from an environment variable, and the constructor raises when it is missing.
bool reads_the_environment(const ir::LoweredApi& api) {
  // The auth variant holds one alternative at a time, so at most one of the three lookups below
  // matches; with another alternative the flag stays false.
  bool credential_env = false;
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&api.auth)) credential_env = key->credential.env.has_value();
  if (const auto* bearer = std::get_if<ir::BearerAuth>(&api.auth)) credential_env = bearer->token.env.has_value();
  if (const auto* basic = std::get_if<ir::BasicAuth>(&api.auth)) {
    // One of the two is enough: a username from the environment with a password passed by the
    // caller still needs the os import.
    credential_env = basic->username.env.has_value() || basic->password.env.has_value();
  }
  // Adds to the flag rather than assigning it, so an operation credential without a variable
  // cannot clear what the client's own auth has set.
  for (const ir::AuthParam& credential : api.operation_credentials) credential_env |= credential.env.has_value();
  return credential_env || std::ranges::any_of(api.client_headers, [](const ir::ClientHeader& header) {
           return header.credential && header.credential->env;
         });
}

// Records the imports that follow from the API's settings alone. Those that the root methods need
// are added later to the same set, when render_root_methods runs.
void record_imports(const RootClientContext& context, python::ImportSet& imports) {
  const ir::LoweredApi& api = *context.api;
  if (some_header_takes_a_date(api)) imports.import_module_as("datetime", "dt");
  imports.import_module("typing");
  imports.import_module("httpx");
  // The constructor's parameter defaults call os.getenv for such credentials, so os must be bound
  // when the class body is executed.
  if (reads_the_environment(api)) {
    imports.import_module("os");
    imports.import_from_core("api_error", "ApiError");
  }
  imports.import_from_core("client_wrapper", "AsyncClientWrapper");
  imports.import_from_core("client_wrapper", "SyncClientWrapper");
  imports.import_from_core("logging", "LogConfig");
  imports.import_from_core("logging", "Logger");
  // A root client without methods of its own gets neither the request options nor a raw client.
  // With the class name Acme, the names imported here are RawAcme and AsyncRawAcme.
  if (!context.root_endpoints.empty()) {
    imports.import_from_core("request_options", "RequestOptions");
    imports.import_from(".raw_client", "Raw" + api.options.client_class_name);
    imports.import_from(".raw_client", "AsyncRaw" + api.options.client_class_name);
  }
  // The constructor uses this class as an annotation and takes its default value from it, so it is
  // a run-time import and not one for type checkers only.
  if (api.environments) imports.import_from(".environment", api.environments->class_name);
}

// The imports of the top-level sub-clients for type checkers only, in byte order; a class name that clashes with
// the root client's, or with another child's, is aliased.
templating::ValueList type_checking_imports(const RootClientContext& context) {
  // Sorts a copy, because the context's own list must keep the client tree order in which the
  // classes receive their children.
  std::vector<std::string> paths = context.root_children;
  std::ranges::stable_sort(paths);
  const std::set<std::string> apart = root_children_imported_apart(
      context.root_children, context.api->options.client_class_name, context.api->options.departures);
  templating::ValueList lines;
  for (const std::string& path : paths) {
    const auto [first, second] = sub_client_class_names_in_import_order(path);
    // One clash is enough to split the pair: both names then get a line of their own, and
    // child_class_import writes each from the same set. Without a clash, a path such as users
    // gives a single line that imports both names from .users.client.
    if (!apart.contains(first) && !apart.contains(second)) {
      lines.emplace_back("from ." + path + ".client import " + first + ", " + second);
      continue;
    }
    for (const std::string* name : {&first, &second}) {
      lines.emplace_back("from ." + path + ".client import " + child_class_import(path, *name, apart));
    }
  }
  return lines;
}

// The context of the root's methods, for their usage examples.
ClientContext root_method_context(const RootClientContext& context) {
  // The empty path stands for the root itself. Both the synchronous and the asynchronous methods
  // are rendered from this one context.
  return ClientContext{
      .api = context.api,
      .path = "",
      .children = context.root_children,
      .type_namespaces = context.type_namespaces,
      .has_environments = context.api->environments.has_value(),
      .examples_as_packaged = examples_as_packaged(*context.api),
  };
}

// Renders the endpoints in the given order, in one form per call. The import set is handed on so
// that each method can record what its text refers to; the set must therefore not be rendered
// before both forms are done.
std::vector<std::string> render_root_methods(const ClientContext& context,
                                             const std::vector<const ir::Endpoint*>& endpoints, bool is_async,
                                             python::ImportSet& imports) {
  std::vector<std::string> methods;
  for (const ir::Endpoint* endpoint : endpoints) {
    methods.push_back(render_client_method(context, *endpoint, is_async, imports));
  }
  return methods;
}

}  // namespace

base::Result<base::GeneratedFile> write_root_client(const templating::Environment& environment,
                                                    const RootClientContext& context) {
  const ir::LoweredApi& api = *context.api;
  // The context's api and type_namespaces pointers are dereferenced without a check, so the caller
  // must have set both.
  python::ImportSet imports(python::ModuleLocation::root(), *context.type_namespaces);
  record_imports(context, imports);

  const ClientContext method_context = root_method_context(context);
  // Both forms are rendered into the same import set, since both classes share one module. This
  // comes before import_types_on_first_use, which measures the type names recorded so far.
  const std::vector<std::string> sync_methods =
      render_root_methods(method_context, context.root_endpoints, false, imports);
  const std::vector<std::string> async_methods =
      render_root_methods(method_context, context.root_endpoints, true, imports);

  // Kept in a named local because the class inputs hold the auth by reference and the headers as a
  // span; it must outlive both calls of render_class, as must the two method lists.
  const ir::ConstructorCredentials taken = ir::constructor_credentials(api);
  // The two classes differ only in is_async and in the method texts chosen by it; all other inputs
  // are shared.
  auto render_class = [&](bool is_async) {
    return render_root_client_class(environment, RootClientClassInputs{
                                                     .client_class_name = api.options.client_class_name,
                                                     .package = api.options.package_name,
                                                     .is_async = is_async,
                                                     .children = context.root_children,
                                                     .methods = is_async ? async_methods : sync_methods,
                                                     .auth = taken.auth,
                                                     .headers = taken.headers,
                                                     .variables = api.client_variables,
                                                     .environments = api.environments,
                                                     .default_max_retries = api.options.default_max_retries,
                                                     .departures = api.options.departures,
                                                     .operation_credentials = api.operation_credentials,
                                                 });
  };
  // A failure here returns at once, so the asynchronous class is not rendered and no partial file
  // is produced.
  TOLVANE_ASSIGN_OR_RETURN(const std::string sync_class, render_class(false));
  TOLVANE_ASSIGN_OR_RETURN(const std::string async_class, render_class(true));

  // A single root endpoint with a request body is enough to set the template's omit flag; without
  // root endpoints it is false.
  const bool has_body = std::ranges::any_of(context.root_endpoints,
                                            [](const ir::Endpoint* endpoint) { return endpoint->body.has_value(); });
  // With one base URL per environment, the constructor picks the base URL by a helper of the module.
  const bool picks_base_url = api.environments && api.environments->url_fields.empty();
  // The sub-client lines come first, and the lines for deferred types, if there are any, are
  // appended after them.
  templating::ValueList type_checking = type_checking_imports(context);
  std::string first_use;
  // Must run before imports.render() below, because it may still change the set. When it returns
  // nothing, first_use stays empty and the types remain ordinary imports.
  if (auto texts = import_types_on_first_use(api.options.departures, context.type_reach, imports)) {
    for (templating::Value& line : texts->type_checking) type_checking.push_back(std::move(line));
    first_use = std::move(texts->call);
  }
  // The import set is rendered only here, after the methods and the deferral have made their last
  // changes; an import recorded later would be lost. An empty base_url_environment means that no
  // class is named for the base URL helper.
  const templating::TemplateContext values{
      {"header", std::string(python::kGeneratedHeader)},
      {"imports", imports.render()},
      {"type_checking", templating::Value::list(std::move(type_checking))},
      {"first_use", std::move(first_use)},
      {"omit", templating::Value::boolean(has_body)},
      {"sync_class", sync_class},
      {"async_class", async_class},
      {"base_url_environment", picks_base_url ? api.environments->class_name : ""},
  };
  TOLVANE_ASSIGN_OR_RETURN(std::string text,
                           templating::render_template(environment, "root_client_module.py", "client.py", values));
  // The path is built from the package name, while render errors carry the bare label client.py.
  return base::GeneratedFile{package::source_path(api.options.package_name, "client.py"), std::move(text)};
}

}  // namespace tolvane::emit::clients
