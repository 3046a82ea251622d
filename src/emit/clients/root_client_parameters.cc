// The root client's parameter values, built from the credentials, client headers, client variables and
// environments.
#include "emit/clients/root_client_parameters.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "emit/clients/client_parameters.h"
#include "emit/examples/client_example_args.h"
#include "emit/python/annotation.h"
#include "emit/python/docstring.h"
#include "emit/python/string_text.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"

namespace tolvane::emit::clients {
namespace {

using templating::Value;
using templating::ValueList;

constexpr std::string_view kPlaceholderBaseUrl = "https://yourhost.com/path/to/api";


// An entry of the docstring's parameters: the name, its type and the lines of its description ("" for an empty
// line).
Value documented(const std::string& name, std::string_view type, std::vector<std::string> description = {}) {
  return Value::map({{"name", name},
                     {"type", std::string(type)},
                     {"description", Value::list(ValueList(description.begin(), description.end()))}});
}

// A check that raises when a required value that the environment variable should give is missing.
Value missing_value_check(const std::string& parameter, std::string_view variable) {
  return Value::map({{"parameter", parameter}, {"variable", python::verbatim_string_text(variable)}});
}

// The values in the groups the template places them in, each group in order.
struct RootParameters {
  // The base URL, the environment and the server variables.
  ValueList location_docs;
  ValueList location_parameters;
  std::string wrapper_location;
  std::string example_base_url;
  ValueList server_variables;
  std::string base_url_format;
  // What must hold besides a variable given for the variables to make the base URL: no base URL and the default
  // environment, so that an explicit choice of either wins; empty where the client takes no base URL.
  std::string server_variables_guard;
  // Where the URL the variables make goes: the client's base URL (no class here), or, for an environment of several
  // URLs, a new environment of this class whose `base` it is and whose other URLs are the chosen environment's.
  std::string server_variables_environment;
  ValueList server_variables_other_urls;
  // For an environment of several URLs beside a base URL: the class of the environment that a given base URL makes,
  // every field of it that URL.
  std::string environment_of_base_url;
  ValueList environment_of_base_url_fields;
  // Client variables, then the client headers that take a parameter before the transport settings.
  ValueList client_docs;
  ValueList client_parameters;
  ValueList client_examples;
  ValueList client_forwards;
  bool example_imports_datetime = false;
  ValueList header_checks;
  // Credentials.
  ValueList credential_docs;
  ValueList credential_parameters;
  ValueList credential_examples;
  ValueList credential_forwards;
  ValueList credential_checks;
  // Headers sent with their declared value unless given, which come after the transport settings.
  ValueList defaulted_headers;
};

bool has_environment_credential(const ir::ClientHeader& header) { return header.credential && header.credential->env; }

// What the credentials contribute; a client header may already take a credential's parameter.
void add_credentials(RootParameters& out, const ir::ClientAuth& auth,
                     const std::set<std::string>& header_parameters) {
  const std::string type(credential_parameter_type(auth));
  const bool required = ir::credentials_required(auth);
  for (const ir::AuthParam* credential : ir::credential_params(auth)) {
    const std::string& name = credential->parameter;
    const std::optional<std::string>& env = credential->env;
    if (!header_parameters.contains(name)) {
      if (env) {
        out.credential_parameters.emplace_back(name + ": " + python::optional_annotation(type) + " = os.getenv(" +
                                               python::verbatim_string_literal(*env) + ")");
      } else if (required) {
        out.credential_parameters.emplace_back(name + ": " + type);
      } else {
        out.credential_parameters.emplace_back(name + ": " + python::optional_annotation(type) + " = None");
      }
      out.credential_forwards.emplace_back(name);
      if (required && env) out.credential_checks.push_back(missing_value_check(name, *env));
    }
    out.credential_docs.push_back(documented(name, required && !env ? type : python::optional_annotation(type)));
  }
  for (const examples::KeywordArg& arg : examples::auth_example_args(auth)) {
    if (!header_parameters.contains(arg.keyword)) out.credential_examples.emplace_back(arg.text());
  }
}

// The credentials only the operations that ask for them send: never required, so none is checked here.
void add_operation_credentials(RootParameters& out, std::span<const ir::AuthParam> credentials) {
  const std::string type = "typing.Optional[typing.Union[str, typing.Callable[[], str]]]";
  for (const ir::AuthParam& credential : credentials) {
    const std::string& name = credential.parameter;
    out.credential_parameters.emplace_back(
        name + ": " + type + " = " +
        (credential.env ? "os.getenv(" + python::verbatim_string_literal(*credential.env) + ")" : "None"));
    out.credential_forwards.emplace_back(name);
    out.credential_docs.push_back(documented(name, type));
  }
}

void add_variables(RootParameters& out, std::span<const ir::ClientVariable> variables) {
  for (const ir::ClientVariable& variable : variables) {
    const std::string& p = variable.parameter;
    if (variable.default_value) {
      out.client_docs.push_back(documented(p, "typing.Optional[str]"));
      out.client_parameters.emplace_back(p + ": typing.Optional[str] = " +
                                         python::verbatim_string_literal(*variable.default_value));
    } else {
      out.client_docs.push_back(documented(p, "str"));
      out.client_parameters.emplace_back(p + ": str");
    }
    // The example lands in the class docstring: its escapes are escaped again so that the docstring shows it
    // as written.
    out.client_examples.emplace_back(python::docstring_line(examples::variable_example_arg(variable), true));
    out.client_forwards.emplace_back(p);
  }
}

// The headers that take a parameter before the transport settings; `others` keeps repeated parameter names.
void add_other_headers(RootParameters& out, const std::vector<const ir::ClientHeader*>& others) {
  for (const ir::ClientHeader* header : others) {
    const std::string annotation = scalar_annotation(*header);
    const bool plain = header->presence == ir::HeaderPresence::Required && !has_environment_credential(*header);
    const std::string type = plain ? annotation : python::optional_annotation(annotation);
    out.client_docs.push_back(documented(header->parameter, type));
    out.example_imports_datetime |= ir::takes_date(*header);
  }
  for (const ir::ClientHeader* header : distinct_client_headers(others)) {
    const std::string& p = header->parameter;
    const std::string annotation = scalar_annotation(*header);
    if (has_environment_credential(*header)) {
      out.client_parameters.emplace_back(p + ": " + python::optional_annotation(annotation) + " = os.getenv(" +
                                         python::verbatim_string_literal(*header->credential->env) + ")");
      if (header->presence == ir::HeaderPresence::Required) {
        out.header_checks.push_back(missing_value_check(p, *header->credential->env));
      }
    } else if (header->presence == ir::HeaderPresence::Required) {
      out.client_parameters.emplace_back(p + ": " + annotation);
    } else {
      out.client_parameters.emplace_back(p + ": " + python::optional_annotation(annotation) + " = None");
    }
    out.client_examples.emplace_back(examples::header_example_arg(*header));
    out.client_forwards.emplace_back(p);
  }
}

// A server variable's name can be a keyword of the base URL's format call only when it is a Python name.
bool is_format_keyword(std::string_view name) {
  if (name.empty() || naming::is_digit(name.front()) || naming::is_python_keyword(name)) return false;
  for (char c : name) {
    if (!naming::is_letter_or_digit(c) && c != '_') return false;
  }
  return true;
}

std::string format_keyword(const ir::UrlVariable& variable) {
  return is_format_keyword(variable.name) ? variable.name : "_" + variable.parameter;
}

// The default URL as a format string: each placeholder of a server variable names its keyword, and every other
// brace is doubled so that it stays text.
std::string url_format_text(std::string_view url, const std::vector<ir::UrlVariable>& variables) {
  std::string out;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '{') {
      const ir::UrlVariable* placeholder = nullptr;
      for (const ir::UrlVariable& variable : variables) {
        const std::size_t close = i + 1 + variable.name.size();
        if (close < url.size() && url[close] == '}' && url.substr(i + 1, variable.name.size()) == variable.name) {
          placeholder = &variable;
          break;
        }
      }
      if (placeholder != nullptr) {
        out += "{" + format_keyword(*placeholder) + "}";
        i += placeholder->name.size() + 1;
        continue;
      }
      out += "{{";
    } else if (url[i] == '}') {
      out += "}}";
    } else {
      out += url[i];
    }
  }
  return out;
}

// The docstring form of a server variable's default: backslashes doubled, tabs as four spaces.
std::string docstring_default(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "    ";
    } else {
      out += c;
    }
  }
  return out;
}

void add_server_variables(RootParameters& out, const ir::Environments& environments) {
  for (const ir::UrlVariable& variable : environments.url_variables) {
    out.location_docs.push_back(documented(
        variable.parameter, "typing.Optional[str]",
        {"Server URL variable for '" + python::docstring_line(variable.name, false) + "'. Defaults to '" +
         python::docstring_line(docstring_default(variable.value), false) + "'."}));
    out.location_parameters.emplace_back(variable.parameter + ": typing.Optional[str] = None");
    out.server_variables.push_back(Value::map({{"parameter", variable.parameter},
                                               {"default", python::verbatim_string_literal(variable.value)},
                                               {"keyword", format_keyword(variable)}}));
  }
  out.base_url_format =
      python::verbatim_string_literal(url_format_text(environments.url_template, environments.url_variables));
}

void add_location(RootParameters& out, const std::optional<ir::Environments>& environments,
                  const base::DepartureOptions& departures) {
  const std::string base_url_description = "The base url to use for requests from the client.";
  if (!environments) {
    out.location_docs.push_back(documented("base_url", "str", {base_url_description}));
    out.location_parameters.emplace_back("base_url: str");
    out.wrapper_location = "base_url=base_url";
    out.example_base_url = "base_url=\"" + std::string(kPlaceholderBaseUrl) + "\"";
    return;
  }
  const std::string& e = environments->class_name;
  const std::string d = e + "." + environments->default_environment.name;
  if (environments->url_fields.empty()) {
    out.location_docs.push_back(documented("base_url", "typing.Optional[str]", {base_url_description}));
    out.location_parameters.emplace_back("base_url: typing.Optional[str] = None");
    out.wrapper_location = "base_url=_get_base_url(base_url=base_url, environment=environment)";
    if (departs(departures, base::Departure::kExplicitLocationOverServerVariables)) {
      out.server_variables_guard = "base_url is None and environment is " + d + " and ";
    }
  } else {
    out.wrapper_location = "environment=environment";
    if (environments->takes_base_url) {
      // A base URL given stands for every URL of the environment, as it did before the operations' own servers
      // had fields.
      out.location_docs.push_back(documented("base_url", "typing.Optional[str]", {base_url_description}));
      out.location_parameters.emplace_back("base_url: typing.Optional[str] = None");
      out.environment_of_base_url = e;
      for (const ir::EnvironmentUrl& field : environments->url_fields) {
        out.environment_of_base_url_fields.emplace_back(field.name);
      }
    }
    if (departs(departures, base::Departure::kServerVariablesBesideOperationServers)) {
      out.server_variables_guard = "environment is " + d + " and ";
      out.server_variables_environment = e;
      for (const ir::EnvironmentUrl& field : environments->url_fields) {
        out.server_variables_other_urls.emplace_back(field.name);
      }
    }
  }
  out.location_docs.push_back(documented(
      "environment", e,
      {"The environment to use for requests from the client. from .environment import " + e, "", "", "",
       "Defaults to " + d, "", ""}));
  out.location_parameters.emplace_back("environment: " + e + " = " + d);
  add_server_variables(out, *environments);
}

}  // namespace

templating::ValueMap root_parameter_values(const ir::ClientAuth& auth, std::span<const ir::ClientHeader> headers,
                                           std::span<const ir::ClientVariable> variables,
                                           const std::optional<ir::Environments>& environments,
                                           const base::DepartureOptions& departures,
                                           std::span<const ir::AuthParam> operation_credentials) {
  RootParameters parts;
  std::vector<const ir::ClientHeader*> others;
  std::set<std::string> header_parameters;
  for (const ir::ClientHeader& header : headers) {
    if (is_defaulted_header(header)) {
      parts.defaulted_headers.emplace_back(header.parameter);
    } else {
      others.push_back(&header);
      header_parameters.insert(header.parameter);
    }
  }
  add_credentials(parts, auth, header_parameters);
  add_operation_credentials(parts, operation_credentials);
  add_variables(parts, variables);
  add_other_headers(parts, others);
  add_location(parts, environments, departures);

  ValueList documented_parameters = parts.location_docs;
  append(documented_parameters, parts.client_docs);
  append(documented_parameters, parts.credential_docs);
  ValueList parameters = parts.location_parameters;
  append(parameters, parts.client_parameters);
  append(parameters, parts.credential_parameters);
  ValueList example_arguments = parts.client_examples;
  append(example_arguments, parts.credential_examples);
  if (!parts.example_base_url.empty()) example_arguments.emplace_back(parts.example_base_url);
  const bool several_server_variables = parts.server_variables.size() > 1;
  // The header checks come before the credential checks.
  ValueList checks = parts.header_checks;
  append(checks, parts.credential_checks);
  return templating::ValueMap{
      {"documented_parameters", Value::list(std::move(documented_parameters))},
      {"parameters", Value::list(std::move(parameters))},
      {"defaulted_headers", Value::list(std::move(parts.defaulted_headers))},
      {"example_imports_datetime", Value::boolean(parts.example_imports_datetime)},
      {"example_arguments", Value::list(std::move(example_arguments))},
      {"missing_value_checks", Value::list(std::move(checks))},
      {"server_variables", Value::list(std::move(parts.server_variables))},
      {"base_url_format", parts.base_url_format},
      {"server_variables_guard", parts.server_variables_guard},
      {"server_variables_guarded", Value::boolean(!parts.server_variables_guard.empty())},
      {"server_variables_environment", parts.server_variables_environment},
      {"server_variables_other_urls", Value::list(std::move(parts.server_variables_other_urls))},
      {"several_server_variables", Value::boolean(several_server_variables)},
      {"environment_of_base_url", parts.environment_of_base_url},
      {"environment_of_base_url_fields", Value::list(std::move(parts.environment_of_base_url_fields))},
      {"wrapper_location", parts.wrapper_location},
      {"forwarded_parameters", Value::list(std::move(parts.client_forwards))},
      {"forwarded_credentials", Value::list(std::move(parts.credential_forwards))},
  };
}

}  // namespace tolvane::emit::clients
