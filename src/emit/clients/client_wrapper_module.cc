// core/client_wrapper.py, built line by line from fixed pieces and the API's credentials, headers and variables.
#include "emit/clients/client_wrapper_module.h"

#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/text_pieces.h"
#include "emit/clients/client_parameters.h"
#include "emit/generated_header.h"
#include "emit/package/package_paths.h"
#include "emit/python/indentation.h"
#include "naming/python_literal.h"

namespace tolvane::emit {
namespace {

using python::indent;

constexpr std::string_view kCallable = "typing.Union[str, typing.Callable[[], str]]";
constexpr std::string_view kOptionalCallable = "typing.Optional[typing.Union[str, typing.Callable[[], str]]] = None";

std::string quoted(std::string_view text) { return "\"" + naming::escape_python_string(text) + "\""; }

// Text placed inside an f-string literal: escaped, with its braces doubled so they stay text.
std::string f_string_text(std::string_view text) {
  std::string out;
  for (char c : naming::escape_python_string(text)) {
    out += c;
    if (c == '{' || c == '}') out += c;
  }
  return out;
}

// What the credentials add: constructor parameters (name, line), and whole lines of assignments, header code and
// getters.
struct AuthParts {
  std::vector<std::pair<std::string, std::string>> parameters;
  std::string assignments;
  std::string header_lines;
  std::string getters;
};

std::string parameter_line(std::string_view name, std::string_view annotation) {
  return indent(8) + std::string(name) + ": " + std::string(annotation) + ",\n";
}

std::string getter(const std::string& name, bool required) {
  if (required) {
    return indent(4) + "def _get_" + name + "(self) -> str:\n" +
           indent(8) + "if isinstance(self._" + name + ", str):\n" +
           indent(12) + "return self._" + name + "\n" +
           indent(8) + "else:\n" +
           indent(12) + "return self._" + name + "()\n\n";
  }
  return indent(4) + "def _get_" + name + "(self) -> typing.Optional[str]:\n" +
         indent(8) + "if isinstance(self._" + name + ", str) or self._" + name + " is None:\n" +
         indent(12) + "return self._" + name + "\n" +
         indent(8) + "else:\n" +
         indent(12) + "return self._" + name + "()\n\n";
}

AuthParts header_key_parts(const ir::HeaderKeyAuth& auth) {
  const std::string& p = auth.credential.parameter;
  const std::string header = naming::escape_python_string(auth.header);
  const std::string value =
      auth.prefix ? "f\"" + f_string_text(*auth.prefix) + " {self." + p + "}\"" : "self." + p;
  AuthParts parts;
  parts.parameters.emplace_back(p, parameter_line(p, auth.required ? "str" : "typing.Optional[str] = None"));
  parts.assignments = indent(8) + "self." + p + " = " + p + "\n";
  parts.header_lines = auth.required ? indent(8) + "headers[\"" + header + "\"] = " + value + "\n"
                                     : indent(8) + "if self." + p + " is not None:\n" +
                                           indent(12) + "headers[\"" + header + "\"] = " + value + "\n";
  return parts;
}

AuthParts bearer_parts(const ir::BearerAuth& auth) {
  const std::string& p = auth.token.parameter;
  AuthParts parts;
  parts.parameters.emplace_back(p, parameter_line(p, auth.required ? kCallable : kOptionalCallable));
  parts.assignments = indent(8) + "self._" + p + " = " + p + "\n";
  parts.header_lines = auth.required ? indent(8) + "headers[\"Authorization\"] = f\"Bearer {self._get_" + p + "()}\"\n"
                                     : indent(8) + p + " = self._get_" + p + "()\n" +
                                           indent(8) + "if " + p + " is not None:\n" +
                                           indent(12) + "headers[\"Authorization\"] = f\"Bearer {" + p + "}\"\n";
  parts.getters = getter(p, auth.required);
  return parts;
}

AuthParts basic_parts(const ir::BasicAuth& auth) {
  const std::string& user = auth.username.parameter;
  const std::string& password = auth.password.parameter;
  AuthParts parts;
  for (const std::string* name : {&user, &password}) {
    parts.parameters.emplace_back(*name, parameter_line(*name, auth.required ? kCallable : kOptionalCallable));
    parts.assignments += indent(8) + "self._" + *name + " = " + *name + "\n";
    parts.getters += getter(*name, auth.required);
  }
  parts.header_lines =
      auth.required
          ? indent(8) + "headers[\"Authorization\"] = httpx.BasicAuth(self._get_" + user + "(), self._get_" + password +
                "())._auth_header\n"
          : indent(8) + user + " = self._get_" + user + "()\n" +
                indent(8) + password + " = self._get_" + password + "()\n" +
                indent(8) + "if " + user + " is not None and " + password + " is not None:\n" +
                indent(12) + "headers[\"Authorization\"] = httpx.BasicAuth(" + user + ", " + password +
                ")._auth_header\n";
  return parts;
}

AuthParts auth_parts(const ir::ClientAuth& auth) {
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&auth)) return header_key_parts(*key);
  if (const auto* bearer = std::get_if<ir::BearerAuth>(&auth)) return bearer_parts(*bearer);
  if (const auto* basic = std::get_if<ir::BasicAuth>(&auth)) return basic_parts(*basic);
  return {};
}

// A header whose parameter is required or optional and typed by its scalar.
bool takes_scalar(const ir::ClientHeader& header) {
  return header.presence == ir::HeaderPresence::Required || header.presence == ir::HeaderPresence::Optional;
}

// The code that puts one client header into the request headers.
std::string client_header_line(const ir::ClientHeader& header) {
  const std::string name = naming::escape_python_string(header.header);
  const std::string& p = header.parameter;
  const std::string value =
      takes_scalar(header) && header.scalar != ir::HeaderScalar::PlainStr ? "str(self._" + p + ")" : "self._" + p;
  switch (header.presence) {
    case ir::HeaderPresence::Required: return indent(8) + "headers[\"" + name + "\"] = " + value + "\n";
    case ir::HeaderPresence::Defaulted:
      return indent(8) + "headers[\"" + name + "\"] = " + value + " if " + value + " is not None else " +
             quoted(header.default_value.value_or("")) + "\n";
    case ir::HeaderPresence::Optional:
    case ir::HeaderPresence::OptionalDefaulted: break;
  }
  return indent(8) + "if self._" + p + " is not None:\n" +
         indent(12) + "headers[\"" + name + "\"] = " + value + "\n";
}

// The per-document pieces of the three classes.
struct Pieces {
  AuthParts auth;
  std::string leading_parameters;
  std::string defaulted_parameters;
  std::string stored_values;
  std::string defaulted_assignments;
  std::string forwarded_values;  // inline "name=name, " items
  std::string defaulted_forwards;
  std::string other_header_lines;
  std::string defaulted_header_lines;
  std::string identity_lines;
  std::string kept_auth_parameters;
  std::string kept_auth_forwards;
  bool imports_datetime = false;
};

Pieces build_pieces(const ClientWrapperInputs& inputs) {
  Pieces pieces;
  pieces.auth = auth_parts(inputs.auth);
  std::vector<const ir::ClientHeader*> defaulted;
  std::vector<const ir::ClientHeader*> others;
  for (const ir::ClientHeader& header : inputs.headers) {
    (is_defaulted_header(header) ? defaulted : others).push_back(&header);
    pieces.imports_datetime |= takes_scalar(header) && header.scalar == ir::HeaderScalar::DateStr;
  }
  std::set<std::string> header_parameters;
  for (const ir::ClientHeader* header : others) header_parameters.insert(header->parameter);
  const std::vector<const ir::ClientHeader*> distinct_others = distinct_client_headers(others);

  for (const ir::ClientVariable& variable : inputs.variables) {
    const std::string& p = variable.parameter;
    pieces.leading_parameters +=
        indent(8) + p + (variable.default_value ? ": typing.Optional[str] = None,\n" : ": str,\n");
    pieces.stored_values += indent(8) + "self._" + p + " = " + p + "\n";
    pieces.forwarded_values += p + "=" + p + ", ";
  }
  for (const ir::ClientHeader* header : distinct_others) {
    const std::string& p = header->parameter;
    const std::string annotation = scalar_annotation(*header);
    pieces.leading_parameters += header->presence == ir::HeaderPresence::Required
                                     ? indent(8) + p + ": " + annotation + ",\n"
                                     : indent(8) + p + ": typing.Optional[" + annotation + "] = None,\n";
    pieces.forwarded_values += p + "=" + p + ", ";
  }
  for (const ir::ClientHeader* header : others) {
    pieces.stored_values += indent(8) + "self._" + header->parameter + " = " + header->parameter + "\n";
    pieces.other_header_lines += client_header_line(*header);
  }
  for (const ir::ClientHeader* header : defaulted) {
    const std::string& p = header->parameter;
    pieces.defaulted_parameters += indent(8) + p + ": typing.Optional[str] = None,\n";
    pieces.defaulted_assignments += indent(8) + "self._" + p + " = " + p + "\n";
    pieces.defaulted_forwards += indent(12) + p + "=" + p + ",\n";
    pieces.defaulted_header_lines += client_header_line(*header);
  }
  if (inputs.project) {
    pieces.identity_lines = indent(12) + "\"X-Tolvane-SDK-Name\": " + quoted(*inputs.project) + ",\n" +
                            indent(12) + "\"X-Tolvane-SDK-Version\": \"0.0.0\",\n";
  }
  // A credential whose parameter a client header already takes is passed through that header's parameter.
  for (const auto& [name, line] : pieces.auth.parameters) {
    if (header_parameters.contains(name)) continue;
    pieces.kept_auth_parameters += line;
    pieces.kept_auth_forwards += name + "=" + name + ", ";
  }
  return pieces;
}

constexpr std::string_view kImports =
    "import typing\n"
    "\n"
    "import httpx\n"
    "from .http_client import AsyncHttpClient, HttpClient\n"
    "from .logging import LogConfig, Logger\n"
    "\n"
    "\n"
    "class BaseClientWrapper:\n"
    "    def __init__(\n"
    "        self,\n"
    "        *,\n";

std::string constructor_tail(std::uint32_t max_retries) {
  return "        headers: typing.Optional[typing.Dict[str, str]] = None,\n"
         "        base_url: str,\n"
         "        timeout: typing.Optional[float] = None,\n"
         "        max_retries: int = " +
         std::to_string(max_retries) +
         ",\n"
         "        stream_reconnection_enabled: typing.Optional[bool] = None,\n"
         "        max_stream_reconnection_attempts: typing.Optional[int] = None,\n"
         "        logging: typing.Optional[typing.Union[LogConfig, Logger]] = None,\n";
}

constexpr std::string_view kStoredSettings =
    "        self._headers = headers\n"
    "        self._base_url = base_url\n"
    "        self._timeout = timeout\n"
    "        self._max_retries = max_retries\n"
    "        self._stream_reconnection_enabled = stream_reconnection_enabled\n"
    "        self._max_stream_reconnection_attempts = max_stream_reconnection_attempts\n"
    "        self._logging = logging\n";

constexpr std::string_view kGetHeadersStart =
    "    def get_headers(self) -> typing.Dict[str, str]:\n"
    "        import platform\n"
    "\n"
    "        headers: typing.Dict[str, str] = {\n"
    "            \"X-Tolvane-Language\": \"Python\",\n"
    "            \"X-Tolvane-Runtime\": f\"python/{platform.python_version()}\",\n"
    "            \"X-Tolvane-Platform\": f\"{platform.system().lower()}/{platform.release()}\",\n";

constexpr std::string_view kGetters =
    "    def get_custom_headers(self) -> typing.Optional[typing.Dict[str, str]]:\n"
    "        return self._headers\n"
    "\n"
    "    def get_base_url(self) -> str:\n"
    "        return self._base_url\n"
    "\n"
    "    def get_timeout(self) -> typing.Optional[float]:\n"
    "        return self._timeout\n"
    "\n"
    "    def get_max_retries(self) -> int:\n"
    "        return self._max_retries\n"
    "\n"
    "    def get_stream_reconnection_enabled(self) -> bool:\n"
    "        return self._stream_reconnection_enabled if self._stream_reconnection_enabled is not None else True\n"
    "\n"
    "    def get_max_stream_reconnection_attempts(self) -> typing.Optional[int]:\n"
    "        return self._max_stream_reconnection_attempts\n"
    "\n"
    "\n"
    "class SyncClientWrapper(BaseClientWrapper):\n"
    "    def __init__(\n"
    "        self,\n"
    "        *,\n";

constexpr std::string_view kForwardedSettings =
    "headers=headers,\n"
    "            base_url=base_url,\n"
    "            timeout=timeout,\n"
    "            max_retries=max_retries,\n"
    "            stream_reconnection_enabled=stream_reconnection_enabled,\n"
    "            max_stream_reconnection_attempts=max_stream_reconnection_attempts,\n"
    "            logging=logging,\n";

constexpr std::string_view kSyncHttpClient =
    "        )\n"
    "        self.httpx_client = HttpClient(\n"
    "            httpx_client=httpx_client,\n"
    "            base_headers=self.get_headers,\n"
    "            base_timeout=self.get_timeout,\n"
    "            base_url=self.get_base_url,\n"
    "            base_max_retries=self.get_max_retries(),\n"
    "            logging_config=self._logging,\n"
    "        )\n"
    "\n"
    "\n"
    "class AsyncClientWrapper(BaseClientWrapper):\n"
    "    def __init__(\n"
    "        self,\n"
    "        *,\n";

constexpr std::string_view kAsyncHttpClient =
    "        )\n"
    "        self._async_token = async_token\n"
    "        self.httpx_client = AsyncHttpClient(\n"
    "            httpx_client=httpx_client,\n"
    "            base_headers=self.get_headers,\n"
    "            base_timeout=self.get_timeout,\n"
    "            base_url=self.get_base_url,\n"
    "            base_max_retries=self.get_max_retries(),\n"
    "            async_base_headers=self.async_get_headers,\n"
    "            logging_config=self._logging,\n"
    "        )\n"
    "\n"
    "    async def async_get_headers(self) -> typing.Dict[str, str]:\n"
    "        headers = self.get_headers()\n"
    "        if self._async_token is not None:\n"
    "            token = await self._async_token()\n"
    "            headers[\"Authorization\"] = f\"Bearer {token}\"\n"
    "        return headers\n";

std::string module_text(const ClientWrapperInputs& inputs) {
  const Pieces pieces = build_pieces(inputs);
  const std::string tail = constructor_tail(inputs.max_retries);
  const std::string parameters = pieces.leading_parameters + pieces.kept_auth_parameters + tail;
  const std::string forwarded =
      indent(8) + "super().__init__(\n" + indent(12) + pieces.forwarded_values + pieces.kept_auth_forwards +
      std::string(kForwardedSettings) + pieces.defaulted_forwards;

  std::string text = std::string(kGeneratedHeader) + "\n\n";
  if (pieces.imports_datetime) text += "import datetime as dt\n";
  text += kImports;
  text += parameters + pieces.defaulted_parameters + indent(4) + "):\n";
  text += pieces.stored_values + pieces.auth.assignments;
  text += kStoredSettings;
  text += pieces.defaulted_assignments + "\n";
  text += kGetHeadersStart;
  text += pieces.identity_lines + indent(12) + "**(self.get_custom_headers() or {}),\n" + indent(8) + "}\n";
  // HTTP basic credentials go first, so a client header of the same name overrides them; the others go last.
  if (std::holds_alternative<ir::BasicAuth>(inputs.auth)) {
    text += pieces.auth.header_lines + pieces.other_header_lines;
  } else {
    text += pieces.other_header_lines + pieces.auth.header_lines;
  }
  text += pieces.defaulted_header_lines + indent(8) + "return headers\n\n";
  text += pieces.auth.getters;
  text += kGetters;
  text += parameters + pieces.defaulted_parameters + indent(8) + "httpx_client: httpx.Client,\n" + indent(4) + "):\n" +
          forwarded;
  text += kSyncHttpClient;
  text += parameters + pieces.defaulted_parameters +
          indent(8) + "async_token: typing.Optional[typing.Callable[[], typing.Awaitable[str]]] = None,\n" +
          indent(8) + "httpx_client: httpx.AsyncClient,\n" + indent(4) + "):\n" +
          forwarded;
  text += kAsyncHttpClient;
  return text;
}

void replace_first(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// With named URLs besides the base URL, the wrapper keeps the environment itself instead of one base URL.
void keep_environment(std::string& text, const std::string& environment_class) {
  replace_first(text, "from .http_client import AsyncHttpClient, HttpClient\n",
                "from ..environment import " + environment_class +
                    "\nfrom .http_client import AsyncHttpClient, HttpClient\n");
  text = base::replace_all(text, "        base_url: str,\n", "        environment: " + environment_class + ",\n");
  replace_first(text, "        self._base_url = base_url\n", "        self._environment = environment\n");
  replace_first(text, "    def get_base_url(self) -> str:\n        return self._base_url\n",
                "    def get_environment(self) -> " + environment_class + ":\n        return self._environment\n");
  text = base::replace_all(text, "            base_url=base_url,\n", "            environment=environment,\n");
  text = base::replace_all(text, "            base_url=self.get_base_url,\n", "");
}

}  // namespace

base::GeneratedFile write_client_wrapper(const ClientWrapperInputs& inputs) {
  std::string text = module_text(inputs);
  if (inputs.environments && !inputs.environments->url_fields.empty()) {
    keep_environment(text, inputs.environments->class_name);
  }
  return base::GeneratedFile{package_source_path(inputs.package, "core/client_wrapper.py"), std::move(text)};
}

base::GeneratedFile write_client_wrapper(const ir::LoweredApi& api) {
  std::optional<std::string_view> project;
  if (api.options.layout == settings::Layout::Packaged) project = api.options.project_name;
  return write_client_wrapper(ClientWrapperInputs{
      .package = api.options.package_name,
      .project = project,
      .auth = api.auth,
      .headers = api.client_headers,
      .variables = api.client_variables,
      .max_retries = api.options.default_max_retries,
      .environments = api.environments,
  });
}

}  // namespace tolvane::emit
