// The root client class from its template, with the parameter values of the API.
#include "emit/clients/root_client_class.h"

#include <utility>
#include <variant>

#include "base/departure.h"
#include "emit/clients/client_class_names.h"
#include "emit/clients/root_client_parameters.h"
#include "emit/templating/template_environment.h"

namespace tolvane::emit::clients {
namespace {

// An import line "            from .{attr}.client import {import}" this long or longer is written in parentheses.
constexpr std::size_t kWrappedImportLength = 107;
// Length of the fixed text on the import line: 18 characters up to the dot and 15 for the middle
// part, 33 in all. The line is therefore wrapped once the path and the imported text together
// reach 74 characters.
constexpr std::size_t kImportLinePrefix = std::string_view("            from .").size() +
                                          std::string_view(".client import ").size();

// Builds the template values for one child client. The import text and the local class name must
// come from the same apart set, or the generated code could refer to a name that its import does
// not bind.
templating::Value module_entry(const std::string& path, const RootClientClassInputs& inputs,
                              const std::set<std::string>& apart) {
  const std::string name = sub_client_class_name(path, inputs.is_async);
  const std::string import = child_class_import(path, name, apart);
  const std::string cls = child_class_local_name(path, name, apart);
  // Measures the import text as it will be printed, not the bare class name. A path of 5
  // characters with an import text of 69 gives 107 and wraps; 68 gives 106 and stays on one line.
  const bool wrap = kImportLinePrefix + path.size() + import.size() >= kWrappedImportLength;
  const bool annotated = departs(inputs.departures, base::Departure::kSubclientReturnAnnotation);
  // The returns value carries its own arrow, so an empty string leaves no stray annotation syntax
  // when the departure is off.
  return templating::Value::map({
      {"attr", path},
      {"cls", cls},
      {"returns", annotated ? " -> " + cls : ""},
      {"import", import},
      {"wrap", templating::Value::boolean(wrap)},
  });
}

}  // namespace

// Reserves both the synchronous and the asynchronous client name, for example Client and
// AsyncClient, whichever is being rendered. The result does not depend on is_async, so both
// renderings treat the same children alike.
std::set<std::string> root_children_imported_apart(std::span<const std::string> children,
                                                   std::string_view client_class_name,
                                                   const base::DepartureOptions& departures) {
  const std::string client(client_class_name);
  return child_classes_imported_apart({children.begin(), children.end()}, {client, "Async" + client},
                                      departs(departures, base::Departure::kSubclientClassesImportedApart));
}

base::Result<std::string> render_root_client_class(const templating::Environment& environment,
                                                   const RootClientClassInputs& inputs) {
  const std::string client(inputs.client_class_name);
  templating::ValueList methods(inputs.methods.begin(), inputs.methods.end());
  templating::ValueList modules;
  // Computed once from the full list of children, since module_entry needs the complete set for
  // each child.
  const std::set<std::string> apart =
      root_children_imported_apart(inputs.children, inputs.client_class_name, inputs.departures);
  for (const std::string& path : inputs.children) modules.push_back(module_entry(path, inputs, apart));

  templating::TemplateContext values =
      root_parameter_values(inputs.auth, inputs.headers, inputs.variables, inputs.environments, inputs.departures,
                            inputs.operation_credentials);
  // Without root methods raw_client_cls is empty; otherwise a client named Client yields RawClient
  // or AsyncRawClient.
  values.insert({
      {"class_name", inputs.is_async ? "Async" + client : client},
      {"pkg", std::string(inputs.package)},
      {"httpx_type", inputs.is_async ? "httpx.AsyncClient" : "httpx.Client"},
      {"wrapper", inputs.is_async ? "AsyncClientWrapper" : "SyncClientWrapper"},
      {"raw_client_cls", inputs.methods.empty() ? "" : (inputs.is_async ? "AsyncRaw" : "Raw") + client},
      {"root_methods", templating::Value::list(std::move(methods))},
      {"modules", templating::Value::list(std::move(modules))},
      {"is_async", templating::Value::boolean(inputs.is_async)},
      {"default_max_retries", templating::Value::integer(inputs.default_max_retries)},
      // An asynchronous client may also take a bearer token from an awaitable.
      {"async_token",
       templating::Value::boolean(inputs.is_async && std::holds_alternative<ir::BearerAuth>(inputs.auth))},
  });
  return templating::render_template(environment, "root_client.py", "client.py", values);
}

}  // namespace tolvane::emit::clients
