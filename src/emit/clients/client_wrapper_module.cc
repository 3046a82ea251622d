// core/client_wrapper.py: its template, filled with the API's credentials, client headers, variables and
// environment.
#include "emit/clients/client_wrapper_module.h"

#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/departure.h"
#include "emit/clients/client_parameters.h"
#include "emit/clients/declared_credentials.h"
#include "emit/package/package_paths.h"
#include "emit/python/annotation.h"
#include "emit/python/generated_header.h"
#include "emit/python/string_text.h"
#include "emit/templating/template_environment.h"
#include "ir/api/operation_security.h"

namespace tolvane::emit::clients {
namespace {

using templating::Value;
using templating::ValueList;

// `self.<attribute> = <parameter>` in the constructor.
Value stored_value(std::string attribute, const std::string& parameter) {
  return Value::map({{"attribute", std::move(attribute)}, {"parameter", parameter}});
}

// A statement of get_headers, run only when its guard holds if it has one.
Value header_statement(std::string statement, std::string guard = "") {
  return Value::map({{"statement", std::move(statement)}, {"guard", std::move(guard)}});
}

// What the credentials add to the wrapper: the template writes the lines that send them from the scheme's
// parameter names in `context`.
struct CredentialCode {
  std::vector<std::string> parameters;  // the names, in the scheme's order
  ValueList stored;
  ValueList getters;  // the parameters read through `_get_<name>`, which calls a credential given as a callable
  templating::TemplateContext context;
};

CredentialCode credential_code(const ir::ClientAuth& auth) {
  CredentialCode code;
  for (const ir::AuthParam* param : ir::credential_params(auth)) code.parameters.push_back(param->parameter);
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&auth)) {
    const std::string& p = key->credential.parameter;
    code.stored.push_back(stored_value(p, p));
    code.context = {{"api_key", p},
                    {"api_key_header", python::verbatim_string_literal(key->header)},
                    {"api_key_prefix", key->prefix ? Value(python::verbatim_fstring_text(*key->prefix)) : Value::none()}};
    return code;
  }
  for (const std::string& name : code.parameters) {
    code.stored.push_back(stored_value("_" + name, name));
    code.getters.emplace_back(name);
  }
  if (const auto* bearer = std::get_if<ir::BearerAuth>(&auth)) code.context = {{"token", bearer->token.parameter}};
  if (const auto* basic = std::get_if<ir::BasicAuth>(&auth)) {
    code.context = {{"username", basic->username.parameter}, {"password", basic->password.parameter}};
  }
  return code;
}

// A client header's value as text, as the simple style writes it: booleans as true and false, lists joined by commas
// (str() would give True and [1, 2]).
std::string client_header_value(const ir::ClientHeader& header) {
  const std::string field = "self._" + header.parameter;
  if (!ir::takes_scalar(header)) return field;
  switch (header.scalar) {
    case ir::HeaderScalar::PlainStr: return field;
    case ir::HeaderScalar::PlainBool: return "str(" + field + ").lower()";
    case ir::HeaderScalar::BoolList: return "\",\".join(str(item).lower() for item in " + field + ")";
    case ir::HeaderScalar::StrList:
    case ir::HeaderScalar::IntList:
    case ir::HeaderScalar::FloatList: return "\",\".join(map(str, " + field + "))";
    case ir::HeaderScalar::DateStr:
    case ir::HeaderScalar::PlainInt:
    case ir::HeaderScalar::PlainFloat: break;
  }
  return "str(" + field + ")";
}

// The statement that puts one client header into the request headers; an API key's prefix is written before the
// key when `prefixed`.
Value client_header_statement(const ir::ClientHeader& header, bool prefixed) {
  const std::string& p = header.parameter;
  const std::string target = "headers[" + python::verbatim_string_literal(header.header) + "] = ";
  std::string value = client_header_value(header);
  if (prefixed && header.prefix) value = "f\"" + python::verbatim_fstring_text(*header.prefix) + " {" + value + "}\"";
  switch (header.presence) {
    case ir::HeaderPresence::Required: return header_statement(target + value);
    case ir::HeaderPresence::Defaulted:
      return header_statement(target + value + " if " + value + " is not None else " +
                              python::verbatim_string_literal(header.default_value.value_or("")));
    case ir::HeaderPresence::Optional:
    case ir::HeaderPresence::OptionalDefaulted: break;
  }
  return header_statement(target + value, "self._" + p + " is not None");
}

constexpr std::string_view kOperationCredentialType = "typing.Optional[typing.Union[str, typing.Callable[[], str]]]";

// The condition under which the client holds a scheme's credentials, and the headers an operation adds for it
// (none where the client's own headers carry them already).
Value held_scheme(const ir::SchemeCredential& scheme) {
  std::vector<std::string> conditions;
  const bool own_key = scheme.delivery == ir::SchemeDelivery::ClientKey;
  for (const std::string& parameter : scheme.parameters) {
    conditions.push_back("self." + std::string(own_key ? "" : "_") + parameter + " is not None");
  }
  std::string condition;
  for (const std::string& part : conditions) condition += (condition.empty() ? "" : " and ") + part;
  std::string headers = "{}";
  if (scheme.delivery == ir::SchemeDelivery::ClientToken) {
    condition = "(" + condition + ") or getattr(self, \"_async_token\", None) is not None";
  } else if (scheme.delivery == ir::SchemeDelivery::OperationToken) {
    headers = "{\"Authorization\": f\"Bearer {self._get_" + scheme.parameters[0] + "()}\"}";
  } else if (scheme.delivery == ir::SchemeDelivery::OperationBasic) {
    headers = "{\"Authorization\": httpx.BasicAuth(self._get_" + scheme.parameters[0] + "() or \"\", self._get_" +
              scheme.parameters[1] + "() or \"\")._auth_header}";
  }
  return Value::map({{"scheme", python::verbatim_string_literal(scheme.scheme)},
                     {"condition", std::move(condition)},
                     {"headers", std::move(headers)}});
}

// A wrapper class: its name, the httpx client it is given and the core client that sends through it.
Value wrapper_class(std::string name, std::string httpx_client, std::string http_client, bool is_async) {
  return Value::map({{"name", std::move(name)},
                     {"httpx_client", std::move(httpx_client)},
                     {"http_client", std::move(http_client)},
                     {"is_async", Value::boolean(is_async)}});
}

// The parameters before the transport settings come from the client variables, the client headers and the
// credentials; the headers sent with their declared value unless given come after them.
templating::TemplateContext wrapper_context(const ClientWrapperInputs& inputs) {
  CredentialCode credentials = credential_code(inputs.auth);
  std::vector<const ir::ClientHeader*> defaulted;
  std::vector<const ir::ClientHeader*> others;
  bool imports_datetime = false;
  for (const ir::ClientHeader& header : inputs.headers) {
    (is_defaulted_header(header) ? defaulted : others).push_back(&header);
    imports_datetime |= ir::takes_date(header);
  }
  std::set<std::string> header_parameters;
  for (const ir::ClientHeader* header : others) header_parameters.insert(header->parameter);

  ValueList parameters;
  ValueList stored;
  std::string forwarded_arguments;  // "name=name, " for each parameter before the transport settings
  for (const ir::ClientVariable& variable : inputs.variables) {
    const std::string& p = variable.parameter;
    parameters.emplace_back(p + (variable.default_value ? ": typing.Optional[str] = None" : ": str"));
    stored.push_back(stored_value("_" + p, p));
    forwarded_arguments += p + "=" + p + ", ";
  }
  for (const ir::ClientHeader* header : distinct_client_headers(others)) {
    const std::string& p = header->parameter;
    const std::string annotation = scalar_annotation(*header);
    parameters.emplace_back(header->presence == ir::HeaderPresence::Required
                                ? p + ": " + annotation
                                : p + ": " + python::optional_annotation(annotation) + " = None");
    forwarded_arguments += p + "=" + p + ", ";
  }
  ValueList other_statements;
  for (const ir::ClientHeader* header : others) {
    const std::string& p = header->parameter;
    // A header whose one allowed value is the document's default is sent with it when none is given, so the
    // operations that require it never go out without it.
    stored.push_back(stored_value(
        "_" + p, is_constant_header(*header) && departs(inputs.departures, base::Departure::kConstantHeaderDefaultSent)
                     ? p + " if " + p + " is not None else " +
                           python::verbatim_string_literal(header->default_value.value_or(""))
                     : p));
    other_statements.push_back(
        client_header_statement(*header, departs(inputs.departures, base::Departure::kHeaderKeyPrefixSent)));
  }
  append(stored, std::move(credentials.stored));
  // A credential whose parameter a client header already takes is passed through that header's parameter.
  const std::string credential_type(credential_parameter_type(inputs.auth));
  const bool credentials_required = ir::credentials_required(inputs.auth);
  for (const std::string& name : credentials.parameters) {
    if (header_parameters.contains(name)) continue;
    parameters.emplace_back(name + ": " + (credentials_required ? credential_type
                                                                  : python::optional_annotation(credential_type) +
                                                                        " = None"));
    forwarded_arguments += name + "=" + name + ", ";
  }

  ValueList operation_getters;
  for (const ir::AuthParam& credential : inputs.operation_credentials) {
    const std::string& p = credential.parameter;
    parameters.emplace_back(p + ": " + std::string(kOperationCredentialType) + " = None");
    stored.push_back(stored_value("_" + p, p));
    forwarded_arguments += p + "=" + p + ", ";
    operation_getters.emplace_back(p);
  }
  ValueList held_schemes;
  std::string authorization_schemes;  // the schemes only their operations send as Authorization, as a tuple's items
  for (const ir::SchemeCredential& scheme : inputs.scheme_credentials) {
    held_schemes.push_back(held_scheme(scheme));
    if (scheme.delivery == ir::SchemeDelivery::OperationToken || scheme.delivery == ir::SchemeDelivery::OperationBasic) {
      authorization_schemes += python::verbatim_string_literal(scheme.scheme) + ", ";
    }
  }

  ValueList defaulted_parameters;
  ValueList defaulted_stored;
  ValueList defaulted_forwarded;
  ValueList defaulted_statements;  // never guarded: without its parameter the header is sent with its default
  for (const ir::ClientHeader* header : defaulted) {
    const std::string& p = header->parameter;
    defaulted_parameters.emplace_back(p + ": typing.Optional[str] = None");
    defaulted_stored.push_back(stored_value("_" + p, p));
    defaulted_forwarded.emplace_back(p);
    defaulted_statements.push_back(client_header_statement(*header, false));
  }

  ValueList declared_credentials;
  if (departs(inputs.departures, base::Departure::kApiKeyNamesRedacted)) {
    for (const std::string& name : declared_credential_names(inputs.api_key_names)) {
      declared_credentials.emplace_back(python::string_literal(name));
    }
  }

  // With named URLs besides the base URL, the wrapper keeps the environment itself instead of one base URL.
  const bool keeps_environment = inputs.environments && !inputs.environments->url_fields.empty();
  templating::TemplateContext context{
      {"header", std::string(python::kGeneratedHeader)},
      {"imports_datetime", Value::boolean(imports_datetime)},
      {"environment_class", keeps_environment ? inputs.environments->class_name : ""},
      {"identity_prefix",
       departs(inputs.departures, base::Departure::kSdkIdentityHeaderPrefix) ? "X-Tolvane" : "X-Vorn"},
      {"sdk_name", inputs.project && departs(inputs.departures, base::Departure::kSdkNameVersionHeaders)
                       ? python::verbatim_string_literal(*inputs.project)
                       : ""},
      {"max_retries", Value::integer(inputs.max_retries)},
      {"parameters", Value::list(std::move(parameters))},
      {"stored", Value::list(std::move(stored))},
      {"forwarded_arguments", std::move(forwarded_arguments)},
      {"defaulted_parameters", Value::list(std::move(defaulted_parameters))},
      {"defaulted_stored", Value::list(std::move(defaulted_stored))},
      {"defaulted_forwarded", Value::list(std::move(defaulted_forwarded))},
      {"header_statements", Value::list(std::move(other_statements))},
      {"defaulted_statements", Value::list(std::move(defaulted_statements))},
      {"credentials_required", Value::boolean(credentials_required)},
      {"credential_getters", Value::list(std::move(credentials.getters))},
      {"operation_credential_getters", Value::list(std::move(operation_getters))},
      {"held_schemes", Value::list(std::move(held_schemes))},
      {"authorization_schemes", std::move(authorization_schemes)},
      {"declared_credentials", Value::list(std::move(declared_credentials))},
      {"wrapper_classes", Value::list({wrapper_class("SyncClientWrapper", "httpx.Client", "HttpClient", false),
                                       wrapper_class("AsyncClientWrapper", "httpx.AsyncClient", "AsyncHttpClient",
                                                     true)})},
  };
  context.merge(credentials.context);
  return context;
}

}  // namespace

base::Result<base::GeneratedFile> write_client_wrapper(const templating::Environment& environment,
                                                       const ClientWrapperInputs& inputs) {
  TOLVANE_ASSIGN_OR_RETURN(std::string text, templating::render_template(environment, "client_wrapper.py",
                                                                         "client_wrapper.py", wrapper_context(inputs)));
  return base::GeneratedFile{package::source_path(inputs.package, "core/client_wrapper.py"), std::move(text)};
}

base::Result<base::GeneratedFile> write_client_wrapper(const templating::Environment& environment,
                                                       const ir::LoweredApi& api) {
  std::optional<std::string_view> project;
  if (api.options.layout == settings::Layout::Packaged) project = api.options.project_name;
  const ir::ConstructorCredentials taken = ir::constructor_credentials(api);
  return write_client_wrapper(environment, ClientWrapperInputs{
                                               .package = api.options.package_name,
                                               .project = project,
                                               .auth = taken.auth,
                                               .headers = taken.headers,
                                               .variables = api.client_variables,
                                               .max_retries = api.options.default_max_retries,
                                               .environments = api.environments,
                                               .departures = api.options.departures,
                                               .operation_credentials = api.operation_credentials,
                                               .scheme_credentials = api.scheme_credentials,
                                               .api_key_names = api.api_key_names,
                                           });
}

}  // namespace tolvane::emit::clients
