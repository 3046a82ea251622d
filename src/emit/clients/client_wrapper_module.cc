// core/client_wrapper.py: its template, filled with the API's credentials, client headers, variables and
// environment.
#include "emit/clients/client_wrapper_module.h"

#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "emit/clients/client_parameters.h"
#include "emit/generated_header.h"
#include "emit/package/package_paths.h"
#include "emit/python/string_text.h"
#include "emit/template_environment.h"

namespace tolvane::emit::clients {
namespace {

using templating::Value;
using templating::ValueList;

constexpr std::string_view kCallable = "typing.Union[str, typing.Callable[[], str]]";
constexpr std::string_view kOptionalCallable = "typing.Optional[typing.Union[str, typing.Callable[[], str]]] = None";


// `self.<attribute> = <parameter>` in the constructor.
Value stored_value(std::string attribute, const std::string& parameter) {
  return Value::map({{"attribute", std::move(attribute)}, {"parameter", parameter}});
}

// A statement of get_headers, run only when its guard holds if it has one.
Value header_statement(std::string statement, std::string guard = "") {
  return Value::map({{"statement", std::move(statement)}, {"guard", std::move(guard)}});
}

// `_get_<name>`, which calls the credential when it was given as a callable.
Value credential_getter(const std::string& name, bool required) {
  return Value::map({{"name", name}, {"required", Value::boolean(required)}});
}

// What the credentials add to the wrapper.
struct CredentialCode {
  std::vector<std::pair<std::string, std::string>> parameters;  // the name and the declaration of each parameter
  ValueList stored;
  ValueList header_statements;
  ValueList getters;
};

CredentialCode header_key_code(const ir::HeaderKeyAuth& auth) {
  const std::string& p = auth.credential.parameter;
  const std::string value =
      auth.prefix ? "f\"" + python::verbatim_fstring_text(*auth.prefix) + " {self." + p + "}\"" : "self." + p;
  CredentialCode code;
  code.parameters.emplace_back(p, p + ": " + (auth.required ? "str" : "typing.Optional[str] = None"));
  code.stored.push_back(stored_value(p, p));
  code.header_statements.push_back(
      header_statement("headers[" + python::verbatim_string_literal(auth.header) + "] = " + value,
                       auth.required ? "" : "self." + p + " is not None"));
  return code;
}

CredentialCode bearer_code(const ir::BearerAuth& auth) {
  const std::string& p = auth.token.parameter;
  CredentialCode code;
  code.parameters.emplace_back(p, p + ": " + std::string(auth.required ? kCallable : kOptionalCallable));
  code.stored.push_back(stored_value("_" + p, p));
  if (auth.required) {
    code.header_statements.push_back(
        header_statement("headers[\"Authorization\"] = f\"Bearer {self._get_" + p + "()}\""));
  } else {
    code.header_statements.push_back(header_statement(p + " = self._get_" + p + "()"));
    code.header_statements.push_back(
        header_statement("headers[\"Authorization\"] = f\"Bearer {" + p + "}\"", p + " is not None"));
  }
  code.getters.push_back(credential_getter(p, auth.required));
  return code;
}

CredentialCode basic_code(const ir::BasicAuth& auth) {
  const std::string& user = auth.username.parameter;
  const std::string& password = auth.password.parameter;
  CredentialCode code;
  for (const std::string* name : {&user, &password}) {
    code.parameters.emplace_back(*name, *name + ": " + std::string(auth.required ? kCallable : kOptionalCallable));
    code.stored.push_back(stored_value("_" + *name, *name));
    code.getters.push_back(credential_getter(*name, auth.required));
  }
  if (auth.required) {
    code.header_statements.push_back(header_statement("headers[\"Authorization\"] = httpx.BasicAuth(self._get_" +
                                                      user + "(), self._get_" + password + "())._auth_header"));
  } else {
    code.header_statements.push_back(header_statement(user + " = self._get_" + user + "()"));
    code.header_statements.push_back(header_statement(password + " = self._get_" + password + "()"));
    code.header_statements.push_back(
        header_statement("headers[\"Authorization\"] = httpx.BasicAuth(" + user + ", " + password + ")._auth_header",
                         user + " is not None and " + password + " is not None"));
  }
  return code;
}

CredentialCode credential_code(const ir::ClientAuth& auth) {
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&auth)) return header_key_code(*key);
  if (const auto* bearer = std::get_if<ir::BearerAuth>(&auth)) return bearer_code(*bearer);
  if (const auto* basic = std::get_if<ir::BasicAuth>(&auth)) return basic_code(*basic);
  return {};
}

// The statement that puts one client header into the request headers.
Value client_header_statement(const ir::ClientHeader& header) {
  const std::string& p = header.parameter;
  const std::string target = "headers[" + python::verbatim_string_literal(header.header) + "] = ";
  const std::string value =
      ir::takes_scalar(header) && header.scalar != ir::HeaderScalar::PlainStr ? "str(self._" + p + ")" : "self._" + p;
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

void append(ValueList& to, ValueList from) { to.insert(to.end(), from.begin(), from.end()); }

// The parameters before the transport settings come from the client variables, the client headers and the
// credentials; the headers sent with their declared value unless given come after them.
TemplateContext wrapper_context(const ClientWrapperInputs& inputs) {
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
                                : p + ": typing.Optional[" + annotation + "] = None");
    forwarded_arguments += p + "=" + p + ", ";
  }
  ValueList other_statements;
  for (const ir::ClientHeader* header : others) {
    stored.push_back(stored_value("_" + header->parameter, header->parameter));
    other_statements.push_back(client_header_statement(*header));
  }
  append(stored, std::move(credentials.stored));
  // A credential whose parameter a client header already takes is passed through that header's parameter.
  for (const auto& [name, declaration] : credentials.parameters) {
    if (header_parameters.contains(name)) continue;
    parameters.emplace_back(declaration);
    forwarded_arguments += name + "=" + name + ", ";
  }

  ValueList defaulted_parameters;
  ValueList defaulted_stored;
  ValueList defaulted_forwarded;
  ValueList defaulted_statements;
  for (const ir::ClientHeader* header : defaulted) {
    const std::string& p = header->parameter;
    defaulted_parameters.emplace_back(p + ": typing.Optional[str] = None");
    defaulted_stored.push_back(stored_value("_" + p, p));
    defaulted_forwarded.emplace_back(p);
    defaulted_statements.push_back(client_header_statement(*header));
  }

  // HTTP basic credentials go first, so a client header of the same name overrides them; the others go last.
  ValueList statements;
  if (std::holds_alternative<ir::BasicAuth>(inputs.auth)) {
    append(statements, std::move(credentials.header_statements));
    append(statements, std::move(other_statements));
  } else {
    append(statements, std::move(other_statements));
    append(statements, std::move(credentials.header_statements));
  }
  append(statements, std::move(defaulted_statements));

  // With named URLs besides the base URL, the wrapper keeps the environment itself instead of one base URL.
  const bool keeps_environment = inputs.environments && !inputs.environments->url_fields.empty();
  return TemplateContext{
      {"header", std::string(kGeneratedHeader)},
      {"imports_datetime", Value::boolean(imports_datetime)},
      {"environment_class", keeps_environment ? inputs.environments->class_name : ""},
      {"sdk_name", inputs.project ? python::verbatim_string_literal(*inputs.project) : ""},
      {"max_retries", Value::integer(inputs.max_retries)},
      {"parameters", Value::list(std::move(parameters))},
      {"stored", Value::list(std::move(stored))},
      {"forwarded_arguments", std::move(forwarded_arguments)},
      {"defaulted_parameters", Value::list(std::move(defaulted_parameters))},
      {"defaulted_stored", Value::list(std::move(defaulted_stored))},
      {"defaulted_forwarded", Value::list(std::move(defaulted_forwarded))},
      {"header_statements", Value::list(std::move(statements))},
      {"credential_getters", Value::list(std::move(credentials.getters))},
  };
}

}  // namespace

base::Result<base::GeneratedFile> write_client_wrapper(const templating::Environment& environment,
                                                       const ClientWrapperInputs& inputs) {
  TOLVANE_ASSIGN_OR_RETURN(std::string text, render_template(environment, "client_wrapper.py", "client_wrapper.py",
                                                             wrapper_context(inputs)));
  return base::GeneratedFile{package::source_path(inputs.package, "core/client_wrapper.py"), std::move(text)};
}

base::Result<base::GeneratedFile> write_client_wrapper(const templating::Environment& environment,
                                                       const ir::LoweredApi& api) {
  std::optional<std::string_view> project;
  if (api.options.layout == settings::Layout::Packaged) project = api.options.project_name;
  return write_client_wrapper(environment, ClientWrapperInputs{
                                               .package = api.options.package_name,
                                               .project = project,
                                               .auth = api.auth,
                                               .headers = api.client_headers,
                                               .variables = api.client_variables,
                                               .max_retries = api.options.default_max_retries,
                                               .environments = api.environments,
                                           });
}

}  // namespace tolvane::emit::clients
