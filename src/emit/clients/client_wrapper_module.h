// src/<package>/core/client_wrapper.py: the classes that keep what the root client's constructor receives
// (credentials, client headers and variables, base URL or environment, transport settings) and build the headers
// of every request.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/departure_options.h"
#include "base/generated_file.h"
#include "base/result.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/client_auth.h"
#include "ir/api/client_header.h"
#include "ir/api/client_variable.h"
#include "ir/api/environments.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit::clients {

struct ClientWrapperInputs {
  std::string_view package;
  std::optional<std::string_view> project;  // sent as the SDK name; none in the flat layout
  const ir::ClientAuth& auth;
  std::span<const ir::ClientHeader> headers;
  std::span<const ir::ClientVariable> variables;
  std::uint32_t max_retries;
  const std::optional<ir::Environments>& environments;
  base::DepartureOptions departures;
  // Credentials only some operations send, and the schemes whose alternatives an operation chooses among.
  std::span<const ir::AuthParam> operation_credentials = {};
  std::span<const ir::SchemeCredential> scheme_credentials = {};
  // The document's API keys: those the runtime would not recognise by name are declared to it.
  std::span<const ir::ApiKeyName> api_key_names = {};
};

// Header names, prefixes, declared values and the project name are escaped for the strings they land in.
// Error: Render, labelled "client_wrapper.py".
[[nodiscard]] base::Result<base::GeneratedFile> write_client_wrapper(const templating::Environment& environment,
                                                                   const ClientWrapperInputs& inputs);

// The inputs as the driver takes them from the lowered API.
[[nodiscard]] base::Result<base::GeneratedFile> write_client_wrapper(const templating::Environment& environment,
                                                                   const ir::LoweredApi& api);

}  // namespace tolvane::emit::clients
