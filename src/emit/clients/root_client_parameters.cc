// The root client's parameter texts, built from the credentials, client headers, client variables and environments.
#include "emit/clients/root_client_parameters.h"

#include <set>
#include <string_view>
#include <variant>
#include <vector>

#include "emit/clients/client_parameters.h"
#include "emit/examples/client_example_args.h"
#include "emit/python/docstring.h"
#include "emit/python/indentation.h"
#include "emit/python/string_text.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::emit {
namespace {

using python::indent;

constexpr std::string_view kCallable = "typing.Union[str, typing.Callable[[], str]]";
constexpr std::string_view kPlaceholderBaseUrl = "https://yourhost.com/path/to/api";

struct Credential {
  const ir::AuthParam* param;
  std::string_view type;
};

struct CredentialSet {
  std::vector<Credential> credentials;
  bool required = false;
};

CredentialSet credentials_of(const ir::ClientAuth& auth) {
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&auth)) return {{{&key->credential, "str"}}, key->required};
  if (const auto* bearer = std::get_if<ir::BearerAuth>(&auth)) return {{{&bearer->token, kCallable}}, bearer->required};
  if (const auto* basic = std::get_if<ir::BasicAuth>(&auth)) {
    return {{{&basic->username, kCallable}, {&basic->password, kCallable}}, basic->required};
  }
  return {};
}

bool has_environment_credential(const ir::ClientHeader& header) { return header.credential && header.credential->env; }

bool takes_date(const ir::ClientHeader& header) {
  return (header.presence == ir::HeaderPresence::Required || header.presence == ir::HeaderPresence::Optional) &&
         header.scalar == ir::HeaderScalar::DateStr;
}

std::string upper_full(std::string_view text) {
  return platform::encode_utf8(platform::to_upper_full(platform::decode_utf8(text)));
}

std::string missing_check(std::string_view name, std::string_view env) {
  const std::string n(name);
  return indent(8) + "if " + n + " is None:\n" +
         indent(12) + "raise ApiError(body=\"The client must be instantiated be either passing in " + n +
         " or setting " + python::verbatim_string_text(env) + "\")\n";
}

// What the credentials contribute; S is the set of parameters that client headers already take.
void add_credentials(RootParameterFragments& out, const ir::ClientAuth& auth, const std::set<std::string>& s) {
  const CredentialSet set = credentials_of(auth);
  std::string checks;
  for (const Credential& credential : set.credentials) {
    const std::string& name = credential.param->parameter;
    const std::string type(credential.type);
    const std::optional<std::string>& env = credential.param->env;
    const bool shadowed = s.contains(name);
    if (!shadowed) {
      if (env) {
        out.ctor_param += indent(8) + name + ": typing.Optional[" + type + "] = os.getenv(" +
                          python::verbatim_string_literal(*env) + "),\n";
      } else if (set.required) {
        out.ctor_param += indent(8) + name + ": " + type + ",\n";
      } else {
        out.ctor_param += indent(8) + name + ": typing.Optional[" + type + "] = None,\n";
      }
      out.wrapper_arg += indent(12) + name + "=" + name + ",\n";
      if (set.required && env) checks += missing_check(name, *env);
    }
    out.doc_param += set.required && !env ? indent(4) + name + " : " + type + "\n"
                                          : indent(4) + name + " : typing.Optional[" + type + "]\n";
  }
  while (!out.wrapper_arg.empty() && out.wrapper_arg.back() == '\n') out.wrapper_arg.pop_back();
  for (const std::string& arg : examples::auth_example_args(auth)) {
    if (!s.contains(arg.substr(0, arg.find('=')))) out.example_line += indent(8) + arg + ",\n";
  }
  out.auth_check += checks;
}

void add_variables(RootParameterFragments& out, std::span<const ir::ClientVariable> variables) {
  for (const ir::ClientVariable& variable : variables) {
    const std::string& p = variable.parameter;
    if (variable.default_value) {
      out.client_param_doc += indent(4) + p + " : typing.Optional[str]\n";
      out.client_param_ctor += indent(8) + p + ": typing.Optional[str] = " +
                               python::verbatim_string_literal(*variable.default_value) + ",\n";
    } else {
      out.client_param_doc += indent(4) + p + " : str\n";
      out.client_param_ctor += indent(8) + p + ": str,\n";
    }
    out.client_param_example += indent(8) + examples::variable_example_arg(variable) + ",\n";
    out.client_param_wrapper += indent(12) + p + "=" + p + ",\n";
  }
}

// The headers that take a parameter before the transport settings; `others` keeps repeated parameter names.
void add_other_headers(RootParameterFragments& out, const std::vector<const ir::ClientHeader*>& others) {
  for (const ir::ClientHeader* header : others) {
    const std::string annotation = scalar_annotation(*header);
    const bool plain = header->presence == ir::HeaderPresence::Required && !has_environment_credential(*header);
    out.client_param_doc +=
        indent(4) + header->parameter + " : " + (plain ? annotation : "typing.Optional[" + annotation + "]") + "\n";
    if (takes_date(*header)) out.client_example_imports = indent(4) + "import datetime\n\n";
  }
  std::string checks;
  for (const ir::ClientHeader* header : distinct_client_headers(others)) {
    const std::string& p = header->parameter;
    const std::string s = scalar_annotation(*header);
    if (has_environment_credential(*header)) {
      out.client_param_ctor +=
          indent(8) + p + ": typing.Optional[" + s + "] = os.getenv(" +
          python::verbatim_string_literal(*header->credential->env) + "),\n";
      if (header->presence == ir::HeaderPresence::Required) checks += missing_check(p, *header->credential->env);
    } else if (header->presence == ir::HeaderPresence::Required) {
      out.client_param_ctor += indent(8) + p + ": " + s + ",\n";
    } else {
      out.client_param_ctor += indent(8) + p + ": typing.Optional[" + s + "] = None,\n";
    }
    out.client_param_example += takes_date(*header)
                                    ? indent(8) + p + "=datetime.date.fromisoformat(\"2023-01-15\"),\n"
                                    : indent(8) + p + "=\"YOUR_" + upper_full(p) + "\",\n";
    out.client_param_wrapper += indent(12) + p + "=" + p + ",\n";
  }
  // The header checks come before the credential checks.
  out.auth_check = checks + out.auth_check;
}

void add_defaulted_headers(RootParameterFragments& out, const std::vector<const ir::ClientHeader*>& defaulted) {
  for (const ir::ClientHeader* header : defaulted) {
    const std::string& p = header->parameter;
    out.tr_doc += indent(4) + p + " : typing.Optional[str]\n";
    out.tr_ctor += indent(8) + p + ": typing.Optional[str] = None,\n";
    out.tr_wrapper += indent(12) + p + "=" + p + ",\n";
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

void add_server_variables(RootParameterFragments& out, const ir::Environments& environments) {
  const std::vector<ir::UrlVariable>& variables = environments.url_variables;
  std::string ctor_lines;
  for (const ir::UrlVariable& variable : variables) {
    out.server_variable_doc += indent(4) + variable.parameter + " : typing.Optional[str]\n" +
                               indent(8) + "Server URL variable for '" + python::docstring_line(variable.name, false) +
                               "'. Defaults to '" +
                               python::docstring_line(docstring_default(variable.value), false) + "'.\n\n";
    ctor_lines += indent(8) + variable.parameter + ": typing.Optional[str] = None,\n";
  }
  out.base_url_ctor += ctor_lines;
  if (variables.empty()) return;
  std::string condition;
  std::string lines;
  std::string keywords;
  for (const ir::UrlVariable& variable : variables) {
    const std::string& p = variable.parameter;
    if (!condition.empty()) condition += " or ";
    condition += p + " is not None";
    lines += indent(12) + "_" + p + " = " + p + " if " + p + " is not None else " +
             python::verbatim_string_literal(variable.value) + "\n";
    if (!keywords.empty()) keywords += ", ";
    keywords += format_keyword(variable) + "=_" + p;
  }
  out.server_variable_init = indent(8) + "if " + condition + ":\n" + lines +
                             indent(12) + "base_url = " +
                             python::verbatim_string_literal(url_format_text(environments.url_template, variables)) +
                             ".format(" + keywords + ")\n";
}

void add_location(RootParameterFragments& out, const std::optional<ir::Environments>& environments) {
  if (!environments) {
    out.base_url_doc =
        indent(4) + "base_url : str\n" + indent(8) + "The base url to use for requests from the client.\n\n";
    out.base_url_ctor = indent(8) + "base_url: str,\n";
    out.wrapper_location = "base_url=base_url";
    out.example_base_url = indent(8) + "base_url=\"" + std::string(kPlaceholderBaseUrl) + "\",\n";
    return;
  }
  const std::string& e = environments->class_name;
  const std::string d = e + "." + environments->default_environment.name;
  const bool multiple_urls = !environments->url_fields.empty();
  out.env_doc = indent(4) + "environment : " + e + "\n" +
                indent(8) + "The environment to use for requests from the client. from .environment import " + e +
                "\n\n\n\n" + indent(8) + "Defaults to " + d + "\n\n\n\n";
  if (multiple_urls) {
    out.wrapper_location = "environment=environment";
  } else {
    out.base_url_doc =
        indent(4) + "base_url : typing.Optional[str]\n" +
        indent(8) + "The base url to use for requests from the client.\n\n";
    out.base_url_ctor = indent(8) + "base_url: typing.Optional[str] = None,\n";
    out.wrapper_location = "base_url=_get_base_url(base_url=base_url, environment=environment)";
  }
  out.base_url_ctor += indent(8) + "environment: " + e + " = " + d + ",\n";
  add_server_variables(out, *environments);
}

}  // namespace

RootParameterFragments root_parameter_fragments(const ir::ClientAuth& auth,
                                                std::span<const ir::ClientHeader> headers,
                                                std::span<const ir::ClientVariable> variables,
                                                const std::optional<ir::Environments>& environments) {
  std::vector<const ir::ClientHeader*> defaulted;
  std::vector<const ir::ClientHeader*> others;
  std::set<std::string> s;
  for (const ir::ClientHeader& header : headers) {
    if (is_defaulted_header(header)) {
      defaulted.push_back(&header);
    } else {
      others.push_back(&header);
      s.insert(header.parameter);
    }
  }
  RootParameterFragments out;
  add_credentials(out, auth, s);
  add_variables(out, variables);
  add_other_headers(out, others);
  add_defaulted_headers(out, defaulted);
  add_location(out, environments);
  return out;
}

}  // namespace tolvane::emit
