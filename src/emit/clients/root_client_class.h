// One root client class, synchronous or asynchronous, rendered from the root client template: its docstring,
// constructor, raw client, root methods and the lazily created clients of the top-level sub-client packages.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "base/departure_options.h"
#include "base/result.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/client_auth.h"
#include "ir/api/client_header.h"
#include "ir/api/client_variable.h"
#include "ir/api/environments.h"
#include "settings/default_max_retries.h"

namespace tolvane::emit::clients {

struct RootClientClassInputs {
  std::string_view client_class_name;
  std::string_view package;
  bool is_async = false;
  std::span<const std::string> children;  // in client tree order
  std::span<const std::string> methods;   // the root method texts of this form
  const ir::ClientAuth& auth;
  std::span<const ir::ClientHeader> headers;
  std::span<const ir::ClientVariable> variables;
  const std::optional<ir::Environments>& environments;
  std::uint32_t default_max_retries = settings::kDefaultMaxRetries;
  base::DepartureOptions departures;
  std::span<const ir::AuthParam> operation_credentials = {};  // taken for the operations that send them
};

// The child class names that the root client module imports under an alias: those that equal the root client's
// class or its asynchronous twin, and, apart from the reference, those that two children both export.
std::set<std::string> root_children_imported_apart(std::span<const std::string> children,
                                                   std::string_view client_class_name,
                                                   const base::DepartureOptions& departures);

// The class text, ending with the line feed of its last line. Error: Render, labelled "client.py".
[[nodiscard]] base::Result<std::string> render_root_client_class(const templating::Environment& environment,
                                                                 const RootClientClassInputs& inputs);

}  // namespace tolvane::emit::clients
