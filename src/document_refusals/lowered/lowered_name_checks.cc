// The checks without a refusal id on the lowered API.
#include "document_refusals/lowered/lowered_name_checks.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/join.h"
#include "base/text_display.h"
#include "document_refusals/shared/refusal_helpers.h"
#include "ir/api/endpoint.h"
#include "ir/api/type_ref_names.h"
#include "ir/types/formed_inline_types.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/words.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "platform/unicode.h"
#include "settings/setting_words.h"

namespace tolvane::document_refusals {

namespace {

std::optional<std::string> idempotency_header_names(const ir::LoweredApi& api) {
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (const ir::HeaderParameter* header = first_non_token_header_name(endpoint.idempotency_headers)) {
      return "the document's `x-vorn-idempotency-headers` (or `x-tolvane-idempotency-headers`) names `" +
             escaped_form(header->name) +
             "`, which is no HTTP header name; declare a header name of letters, digits and "
             "`!#$%&'*+-.^_`|~` only";
    }
  }
  return std::nullopt;
}

// httpx encodes header names as ASCII, and its HTTP layer sends only names that are tokens: a header named
// otherwise (`X Key`, `Ké`) fails every request that carries it, before anything is sent. (An empty name is judged
// where it is read.)
bool is_unsendable(std::string_view name) { return !name.empty() && is_not_token_header_name(name); }

// The header's name, the closing backquote and why httpx cannot send it, then `fix`.
std::string unsendable_header_name(std::string_view name,
                                   std::string_view fix = "name it with ASCII letters, digits and hyphens") {
  return escaped_form(name) +
         (naming::is_ascii(name) ? "`, which httpx cannot send (a header name has no spaces and only letters, digits "
                                   "and `!#$%&'*+-.^_`|~`)"
                                 : "`, which httpx cannot send (it writes header names in ASCII)") +
         "; " + std::string(fix);
}

// The place of the API key scheme that sends its key in the header `name` (the first of them), which is where the
// fix goes; none when it is not found.
std::optional<std::string> key_scheme_place(const openapi::OpenApi* document, std::string_view name) {
  if (document == nullptr) return std::nullopt;
  for (const auto& [key, scheme] : document->components.security_schemes) {
    if (scheme.ty == openapi::SecuritySchemeType::apiKey && scheme.location == openapi::ParameterLocation::Header &&
        scheme.name == name) {
      return "components/securitySchemes/" + escaped_form(key);
    }
  }
  return std::nullopt;
}

std::string unsendable_key_header(const openapi::OpenApi* document, std::string_view name) {
  const std::optional<std::string> place = key_scheme_place(document, name);
  if (!place) return "a security scheme sends its API key in the header `" + unsendable_header_name(name);
  return "the security scheme " + *place + " sends its API key in the header `" +
         unsendable_header_name(name, "give the scheme a `name` of ASCII letters, digits and hyphens");
}

std::optional<std::string> header_names(const ir::LoweredApi& api, const openapi::OpenApi* document) {
  const auto* key = std::get_if<ir::HeaderKeyAuth>(&api.auth);
  if (key != nullptr && is_unsendable(key->header)) return unsendable_key_header(document, key->header);
  for (const ir::ClientHeader& header : api.client_headers) {
    if (!is_unsendable(header.header)) continue;
    if (header.credential) return unsendable_key_header(document, header.header);
    return "the client's constructor takes the header `" + unsendable_header_name(header.header);
  }
  for (const ir::Endpoint& endpoint : api.endpoints) {
    for (const ir::HeaderParameter& header : endpoint.header_parameters) {
      if (!is_unsendable(header.name)) continue;
      return "the operation " + std::string(endpoint.request_method) + " " + endpoint.path + " sends the header `" +
             unsendable_header_name(header.name);
    }
  }
  return std::nullopt;
}

std::optional<std::string> header_prefix(const ir::LoweredApi& api) {
  const auto* key = std::get_if<ir::HeaderKeyAuth>(&api.auth);
  if (key == nullptr || !key->prefix || key->prefix->find_first_of("{}") == std::string::npos) return std::nullopt;
  return "a security scheme's header prefix `" + *key->prefix +
         "` carries `{` or `}`, which the client's f-string would read as interpolation; declare the prefix "
         "without braces";
}

std::optional<std::string> environment_names(const ir::LoweredApi& api) {
  if (!api.environments) return std::nullopt;
  const ir::Environments& environments = *api.environments;
  std::vector<const std::string*> members = {&environments.default_environment.name};
  for (const ir::EnvironmentUrl& other : environments.other_environments) members.push_back(&other.name);
  for (const std::string* name : members) {
    if (!is_not_plain_identifier(*name)) continue;
    if (!name->empty() && naming::is_digit(name->front())) {
      return "a server's `x-vorn-server-name` (or `x-tolvane-server-name`) makes the environment member `" + *name +
             "`, which starts with a digit and is no Python identifier; give that server a name starting with a "
             "letter";
    }
    return "a server's `x-vorn-server-name` (or `x-tolvane-server-name`) makes the environment member `" +
           escaped_form(*name) +
           "`, which is no ASCII Python identifier; give that server a name of ASCII letters, digits and "
           "separators";
  }
  for (const ir::EnvironmentUrl& field : environments.url_fields) {
    if (!field.name.empty()) continue;
    return std::string(
        "an operation server's `x-vorn-server-name` (or `x-tolvane-server-name`) names no environment field once "
        "separators are dropped; give that server a name with a letter or digit");
  }
  for (const ir::EnvironmentUrl& field : environments.url_fields) {
    if (field.name != "base") continue;
    return std::string(
        "an operation server's `x-vorn-server-name` (or `x-tolvane-server-name`) names the environment field "
        "`base`, which holds the document's own server URL; give that server another name");
  }
  // The environment class's constructor takes the fields as its parameters, beside its own `self`.
  for (const ir::EnvironmentUrl& field : environments.url_fields) {
    if (field.name != "self") continue;
    return std::string(
        "an operation server's `x-vorn-server-name` (or `x-tolvane-server-name`) names the environment field "
        "`self`, which the environment class's constructor takes for itself; give that server another name");
  }
  return std::nullopt;
}

std::optional<std::string> basic_names(const ir::LoweredApi& api) {
  const auto* basic = std::get_if<ir::BasicAuth>(&api.auth);
  if (basic == nullptr || basic->username.parameter != basic->password.parameter) return std::nullopt;
  return "the basic scheme's `x-vorn-basic` (or `x-tolvane-basic`) names both its username and its password `" +
         basic->username.parameter + "`; give them distinct names";
}

// The credential parameters of the client auth, in the constructor's order.
std::vector<std::string> auth_parameters(const ir::ClientAuth& auth) {
  if (const auto* basic = std::get_if<ir::BasicAuth>(&auth)) {
    return {basic->username.parameter, basic->password.parameter};
  }
  if (const auto* key = std::get_if<ir::HeaderKeyAuth>(&auth)) return {key->credential.parameter};
  if (const auto* bearer = std::get_if<ir::BearerAuth>(&auth)) return {bearer->token.parameter};
  return {};
}

std::string reserved_credential(std::string_view name) {
  if (name.empty()) {
    return "a security scheme's `x-tolvane-*` (or `x-vorn-*`) naming extension names its credential with "
           "separators only, which leaves no Python parameter name; name it with a letter or digit";
  }
  std::string quoted = "`" + std::string(name) + "`";
  return "a security scheme names its credential " + quoted + ", which is the client constructor's own " + quoted +
         " parameter; name it otherwise with the scheme's `x-tolvane-*` (or `x-vorn-*`) naming extension";
}

std::optional<std::string> credential_names(const ir::LoweredApi& api) {
  std::vector<std::string> names = auth_parameters(api.auth);
  for (const ir::ClientHeader& header : api.client_headers) {
    if (header.credential) names.push_back(header.credential->parameter);
  }
  for (const std::string& name : names) {
    if (is_reserved_client_parameter(name)) return reserved_credential(name);
  }
  return std::nullopt;
}

// Who puts a parameter into the root client's constructor.
struct ParameterSource {
  enum class Kind { Credential, Variable, ServerVariable, Header, DefaultedHeader } kind;
  std::string description;  // as a message names it
};

bool is_defaulted(const ir::ClientHeader& header) {
  return header.presence == ir::HeaderPresence::Defaulted || header.presence == ir::HeaderPresence::OptionalDefaulted;
}

// The client passes a credential through a client header's parameter of the same name, and merges headers
// that share a parameter; any other pair of sources with one name repeats an argument of the constructor.
bool may_share(ParameterSource::Kind earlier, ParameterSource::Kind later) {
  using enum ParameterSource::Kind;
  return (earlier == Credential && later == Header) || (earlier == Header && later == Header);
}

// The names that the client constructors (the root client's and the client wrappers', which take the same
// parameters) read besides their own parameters. A parameter of one of these names hides it, and constructing a
// client fails.
constexpr std::string_view kNamesConstructorsRead[] = {"typing", "httpx", "os", "dt", "super", "self"};

// A server URL variable reaches the root client's constructor alone, which reads only these of those names (and
// `typing` where it has sub-clients).
constexpr std::string_view kNamesRootConstructorReads[] = {"httpx", "self"};

// That constructor keeps each server URL variable's value under the variable's name after an underscore, which
// must not be a name it uses itself: the two values it keeps, and the functions of its module that it calls.
constexpr std::string_view kUnderscoreNamesRootConstructorReads[] = {
    "_defaulted_timeout", "_defaulted_max_retries", "_get_base_url", "_make_default_async_client"};

template <std::size_t N>
bool is_one_of(std::string_view name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The name that a parameter would hide from the constructor that takes it, if any. The root client's constructor
// also reads `typing` where it has sub-clients: it annotates the attribute of each.
std::optional<std::string> hidden_constructor_name(const std::string& name, ParameterSource::Kind kind,
                                                   bool has_sub_clients) {
  if (kind != ParameterSource::Kind::ServerVariable) {
    return is_one_of(name, kNamesConstructorsRead) ? std::optional(name) : std::nullopt;
  }
  if (is_one_of(name, kNamesRootConstructorReads) || (has_sub_clients && name == "typing")) return name;
  const std::string kept = "_" + name;
  return is_one_of(kept, kUnderscoreNamesRootConstructorReads) ? std::optional(kept) : std::nullopt;
}

std::optional<std::string> constructor_parameters(const ir::LoweredApi& api) {
  using enum ParameterSource::Kind;
  std::vector<std::pair<std::string, ParameterSource>> parameters;
  for (const std::string& name : auth_parameters(api.auth)) {
    parameters.push_back({name, {Credential, "a security scheme's credential"}});
  }
  for (const ir::ClientVariable& variable : api.client_variables) {
    parameters.push_back({variable.parameter, {Variable, "the client variable `" + escaped_form(variable.name) + "`"}});
  }
  if (api.environments) {
    for (const ir::UrlVariable& variable : api.environments->url_variables) {
      parameters.push_back(
          {variable.parameter, {ServerVariable, "the server URL variable `" + escaped_form(variable.name) + "`"}});
    }
  }
  for (const ir::ClientHeader& header : api.client_headers) {
    parameters.push_back({header.parameter,
                          {is_defaulted(header) ? DefaultedHeader : Header,
                           "the client header `" + escaped_form(header.header) + "`"}});
  }
  const bool has_sub_clients = std::ranges::any_of(api.endpoints, [](const ir::Endpoint& endpoint) {
    return !endpoint.group_path.empty();
  });
  std::map<std::string, const ParameterSource*> taken;
  for (std::size_t at = 0; at < parameters.size(); ++at) {
    const auto& [name, source] = parameters[at];
    if (const std::optional<std::string> hidden = hidden_constructor_name(name, source.kind, has_sub_clients)) {
      const std::string fix = source.kind == Credential
                                  ? "name it otherwise with the scheme's `x-tolvane-*` (or `x-vorn-*`) naming extension"
                                  : "give it another name";
      const std::string what = *hidden == name
                                   ? "which would hide the name `" + name + "` that the client's constructor uses"
                                   : "whose value the client's constructor keeps as `" + *hidden +
                                         "`, a name it uses itself";
      return source.description + " makes the constructor parameter `" + name + "`, " + what + "; " + fix;
    }
    if (source.kind != Credential && is_reserved_client_parameter(name)) {
      if (name.empty()) {
        // A server URL variable's leading underscores are dropped, so a digit after them does not help. Every
        // later parameter without a name is named too, so that one pass names them all.
        EveryPlace found;
        for (auto later = parameters.begin() + static_cast<std::ptrdiff_t>(at); later != parameters.end(); ++later) {
          if (!later->first.empty() || later->second.kind == Credential) continue;
          RefusalFinding finding(later->second.description +
                                 " leaves no Python parameter name for the client constructor");
          finding.fix = std::string("give it a name ") +
                        (later->second.kind == ServerVariable ? "that starts with a letter" : "with a letter or digit");
          found.add(std::move(finding));
        }
        return std::move(found).finding()->text();
      }
      const std::string quoted = "`" + name + "`";
      return source.description + " makes the constructor parameter " + quoted +
             ", which is the client constructor's own " + quoted + " parameter; give it another name";
    }
    if (naming::is_digit(name.front())) {
      return source.description + " makes the constructor parameter `" + name +
             "`, which is no Python name; give it a name that starts with a letter";
    }
    if (source.kind == ServerVariable) {
      // Python reads the parameter in its NFKC form but fills the URL's placeholder by the name as written.
      if (const std::string read = platform::nfkc(name); read != name) {
        return source.description + " makes the constructor parameter `" + escaped_form(name) +
               "`, which Python reads as `" + escaped_form(read) + "`; give it another name";
      }
    }
    auto [earlier, added] = taken.try_emplace(name, &source);
    if (added || may_share(earlier->second->kind, source.kind)) continue;
    return source.description + " makes the constructor parameter `" + name + "`, which " +
           earlier->second->description + " already makes; give them distinct names";
  }
  return std::nullopt;
}

}  // namespace

namespace {

// Where the sub-client package of a group path comes from, for the message: its first operation, or the types
// that are filed under it.
std::string group_origin(const ir::LoweredApi& api, const std::string& path) {
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (endpoint.group_path == path) {
      return "the operation " + std::string(endpoint.request_method) + " " + endpoint.path;
    }
  }
  return "the types filed under it";
}

// The group names as written of the operation that the first endpoint of the group path comes from, when they
// give the path one segment each: "ok/.." where the path is "ok/" (".." names no module).
std::optional<std::vector<std::string>> written_group_names(const ir::LoweredApi& api, const std::string& path,
                                                            const openapi::OpenApi* document) {
  if (document == nullptr) return std::nullopt;
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (endpoint.group_path != path) continue;
    // "paths/{path key}/{method}": the path key may hold "/", the method does not.
    constexpr std::string_view kPaths = "paths/";
    const std::size_t slash = endpoint.place.rfind('/');
    if (!endpoint.place.starts_with(kPaths) || slash == std::string::npos || slash < kPaths.size()) break;
    const std::string path_key = endpoint.place.substr(kPaths.size(), slash - kPaths.size());
    const openapi::PathItem* item = document->paths.get(path_key);
    if (item == nullptr) break;
    for (const auto& [name, operation] : openapi::path_item_operations(*item)) {
      if (name != endpoint.request_method) continue;
      std::optional<std::vector<std::string>> segments =
          openapi::sdk_group_segments(*operation, openapi::OwnNamingExtensions::Read);
      if (segments && openapi::segments_group_path(*segments) == path) return segments;
    }
    break;
  }
  return std::nullopt;
}

// A sub-client package must not take the place of a file or package the SDK writes itself at that level (the
// root's core/, types/, errors/, client.py, ...; a sub-client's own client.py, raw_client.py and types/), and each
// segment of its path must name a package. Otherwise the package silently replaces the SDK's own, or the SDK does
// not import.
std::optional<std::string> subclient_package_names(const ir::LoweredApi& api, const openapi::OpenApi* document) {
  std::vector<const std::string*> paths;
  for (const std::string& path : api.subclient_paths) paths.push_back(&path);
  for (const ir::NamespacedType& type : api.namespaced_types) paths.push_back(&type.group_path);
  std::set<std::string_view> namespaced_parents;
  for (const ir::NamespacedType& type : api.namespaced_types) namespaced_parents.insert(type.group_path);
  const bool packaged = api.options.layout == settings::Layout::Packaged;
  for (const std::string* path : paths) {
    // Each segment with the path up to it: "a/b" gives ("a", "a") and ("b", "a/b").
    for (std::size_t start = 0;;) {
      const std::size_t slash = path->find('/', start);
      const std::size_t end = slash == std::string::npos ? path->size() : slash;
      const std::string_view segment = std::string_view(*path).substr(start, end - start);
      const std::string_view parent = std::string_view(*path).substr(0, start == 0 ? 0 : start - 1);
      const bool top = start == 0;
      if (segment.empty()) {
        if (const std::optional<std::vector<std::string>> written = written_group_names(api, *path, document)) {
          const std::size_t index = static_cast<std::size_t>(std::count(path->begin(), path->begin() + start, '/'));
          std::string shown;
          for (const std::string& name : *written) shown += (shown.empty() ? "" : "/") + name;
          return "the sub-client path `" + escaped_form(shown) + "` of " + group_origin(api, *path) +
                 " has a segment without an ASCII letter or digit (`" + escaped_form((*written)[index]) +
                 "`), which names no Python package; use group names (tags, or an "
                 "`x-tolvane-sdk-group-name` beside an `x-tolvane-sdk-method-name`) with ASCII letters or digits";
        }
        return "the sub-client path `" + escaped_form(*path) + "` of " + group_origin(api, *path) +
               " has a segment without an ASCII letter or digit, which names no Python package; use group names "
               "(tags, or an `x-tolvane-sdk-group-name` beside an `x-tolvane-sdk-method-name`) with ASCII letters or "
               "digits";
      }
      const bool taken =
          segment == "client" || segment == "raw_client" ||
          (segment == "types" && (top ? !api.type_definitions.empty() : namespaced_parents.contains(parent))) ||
          (top && (segment == "core" || segment == "_default_clients" || (segment == "version" && packaged) ||
                   (segment == "errors" && !api.errors.empty()) ||
                   (segment == "environment" && api.environments.has_value())));
      if (taken) {
        return "the sub-client `" + path->substr(0, end) + "` of " + group_origin(api, *path) +
               " would take the place of the SDK's own `" + std::string(segment) +
               "`; give those operations another tag, or an `x-tolvane-sdk-group-name` beside an "
               "`x-tolvane-sdk-method-name`";
      }
      // Importing a package binds it in its parent package, whose lazy-import code imports `typing` and
      // `import_module` and calls `getattr`, `list` and `sorted` by name.
      if (segment == "getattr" || segment == "import_module" || segment == "list" || segment == "sorted" ||
          segment == "typing") {
        return "the sub-client `" + path->substr(0, end) + "` of " + group_origin(api, *path) +
               " would hide the `" + std::string(segment) + "` that the lazy imports of its parent package use" +
               "; give those operations another tag, or an `x-tolvane-sdk-group-name` beside an "
               "`x-tolvane-sdk-method-name`";
      }
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  return std::nullopt;
}

// A parameter without a name (an empty path placeholder `{}` gives one, or a query or header parameter written with
// `name: ""`) makes no Python parameter. (A parameter named like what its method body reads takes a trailing `_`
// when the API is lowered, so its name is no finding.)
// The location of an endpoint's first query or header parameter whose own name is empty, or "" for none.
std::string_view unnamed_parameter_location(const ir::Endpoint& endpoint) {
  for (const ir::QueryParameter& parameter : endpoint.query_parameters) {
    if (parameter.name.empty() && parameter.python_name.empty()) return "query";
  }
  for (const ir::HeaderParameter& parameter : endpoint.header_parameters) {
    if (parameter.name.empty() && parameter.python_name.empty()) return "header";
  }
  return "";
}

// Parameters whose name, written, gives no Python name: "the query parameter "★" of the operation GET /a". A path
// or query parameter's argument can be named; a header's argument is named after the header alone.
struct NamelessParameters {
  std::vector<std::string> places;
  bool renamable = false;  // a path or query parameter is among them
  bool headers = false;    // a header parameter is among them
};

void add_parameters_without_names(const ir::Endpoint& endpoint, NamelessParameters& found) {
  const std::string operation = std::string(endpoint.request_method) + " " + endpoint.path;
  for (const ir::PathParameter& parameter : endpoint.path_parameters) {
    if (parameter.python_name.empty() && !parameter.name.empty() && !parameter.undeclared) {
      found.places.push_back("the path parameter " + base::quoted_form(parameter.name) + " of the operation " +
                             operation);
      found.renamable = true;
    }
  }
  for (const ir::QueryParameter& parameter : endpoint.query_parameters) {
    if (parameter.python_name.empty() && !parameter.name.empty()) {
      found.places.push_back("the query parameter " + base::quoted_form(parameter.name) + " of the operation " +
                             operation);
      found.renamable = true;
    }
  }
  for (const ir::HeaderParameter& parameter : endpoint.header_parameters) {
    if (parameter.python_name.empty() && !parameter.name.empty()) {
      found.places.push_back("the header parameter " + base::quoted_form(parameter.name) + " of the operation " +
                             operation);
      found.headers = true;
    }
  }
}

// How to mend the parameters found: the fix of each kind among them.
std::string nameless_parameters_fix(const NamelessParameters& found) {
  const bool one = found.places.size() == 1;
  std::string fix;
  if (found.renamable) {
    fix = std::string(one ? "give it" : found.headers ? "give each path or query parameter" : "give each") +
          " an argument name with `x-tolvane-parameter-name` (the name sent stays)";
  }
  if (found.headers) {
    if (!fix.empty()) fix += ", and ";
    fix += std::string(one ? "leave it" : found.renamable ? "leave each header" : "leave each") +
           " out with `x-tolvane-ignore: true` (a header's argument is named after the header), or send it with "
           "`request_options` (`additional_headers`)";
  }
  return fix;
}

std::optional<std::string> method_parameter_names(const ir::LoweredApi& api) {
  for (auto endpoint_at = api.endpoints.begin(); endpoint_at != api.endpoints.end(); ++endpoint_at) {
    const ir::Endpoint& endpoint = *endpoint_at;
    const std::string operation = std::string(endpoint.request_method) + " " + endpoint.path;
    // A query or header parameter whose own name is empty: the document says nothing the SDK could send. Every
    // later operation with one is named too, so that one pass mends them all.
    if (const std::string_view location = unnamed_parameter_location(endpoint); !location.empty()) {
      std::vector<std::string> others;
      for (auto later = std::next(endpoint_at); later != api.endpoints.end(); ++later) {
        if (!unnamed_parameter_location(*later).empty()) {
          others.push_back(std::string(later->request_method) + " " + later->path);
        }
      }
      return "the " + std::string(location) + " parameter with an empty name of the operation " + operation +
             " makes no Python parameter (and no " + std::string(location) + " can be sent without a name)" +
             (others.empty() ? "; give it a name, or remove it"
                             : "; so does a parameter with an empty name of the operation" +
                                   std::string(others.size() > 1 ? "s " : " ") + base::join_listed(others) +
                                   "; give each a name, or remove it");
    }
    std::vector<const std::string*> names;
    for (const ir::PathParameter& parameter : endpoint.path_parameters) names.push_back(&parameter.python_name);
    for (const ir::QueryParameter& parameter : endpoint.query_parameters) names.push_back(&parameter.python_name);
    for (const ir::HeaderParameter& parameter : endpoint.header_parameters) names.push_back(&parameter.python_name);
    for (const ir::HeaderParameter& parameter : endpoint.idempotency_headers) names.push_back(&parameter.python_name);
    if (endpoint.body) {
      const std::vector<ir::BodyProperty>* properties = nullptr;
      if (const auto* inline_body = std::get_if<ir::InlineBody>(&*endpoint.body)) {
        properties = &inline_body->properties;
      }
      if (const auto* form = std::get_if<ir::FormBody>(&*endpoint.body)) properties = &form->properties;
      if (properties != nullptr) {
        for (const ir::BodyProperty& property : *properties) names.push_back(&property.python_name);
      }
    }
    if (std::ranges::none_of(names, [](const std::string* name) { return name->empty(); })) continue;
    // A name of marks beyond ASCII alone (`★`) gives no Python name, though the name sent is there: renaming the
    // argument keeps it. Every such parameter of the document is named (the first twenty, then their count), so
    // that one pass mends them all.
    NamelessParameters found;
    add_parameters_without_names(endpoint, found);
    if (!found.places.empty()) {
      for (auto later = std::next(endpoint_at); later != api.endpoints.end(); ++later) {
        add_parameters_without_names(*later, found);
      }
      const std::vector<std::string>& places = found.places;
      constexpr std::size_t kNamed = 20;
      const std::size_t shown = std::min(places.size(), kNamed + 1);
      std::string others = base::join_listed({places.begin() + 1, places.begin() + static_cast<std::ptrdiff_t>(shown)});
      if (places.size() > shown) others += " and " + std::to_string(places.size() - shown) + " more";
      return places.front() + " has no ASCII letter or digit, which makes no Python parameter" +
             (places.size() == 1 ? "" : "; so do " + others) + "; " + nameless_parameters_fix(found);
    }
    return "a parameter of the operation " + operation +
           " has no name (an empty `{}` in the path gives one), which makes no Python parameter; give every "
           "parameter and path placeholder a name";
  }
  return std::nullopt;
}

// An operationId (or method name extension) of punctuation alone gives an empty method name, and `def (` does not
// parse. Every such operation is named (the first twenty, then their count), so that one pass mends them all.
std::optional<std::string> method_names(const ir::LoweredApi& api) {
  std::vector<std::string> operations;
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (!endpoint.supported || !endpoint.method_name.empty()) continue;
    operations.push_back(std::string(endpoint.request_method) + " " + endpoint.path);
  }
  if (operations.empty()) return std::nullopt;
  std::string text = "the operation " + operations.front() +
                     " makes no Python method name (its operationId or method name extension has no letter or digit)";
  if (operations.size() == 1) return text + "; give it an `x-tolvane-sdk-method-name` with a letter";
  constexpr std::size_t kNamed = 20;
  const std::size_t shown = std::min(operations.size(), kNamed + 1);
  std::string others = base::join_listed({operations.begin() + 1, operations.begin() + static_cast<std::ptrdiff_t>(shown)});
  if (operations.size() > shown) others += " and " + std::to_string(operations.size() - shown) + " more";
  return text + "; so do the operation" + (operations.size() > 2 ? "s " : " ") + others +
         "; give each an `x-tolvane-sdk-method-name` with a letter";
}

// A named operation server is a field of the environment class, which only a document with servers of its own
// gets; without one, every method would read the URL off an environment that the client does not hold.
std::optional<std::string> operation_servers_without_environments(const ir::LoweredApi& api) {
  if (api.environments) return std::nullopt;
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (!std::holds_alternative<ir::OperationServer>(endpoint.server_url_field)) continue;
    return "the operation " + std::string(endpoint.request_method) + " " + endpoint.path +
           " names its server (`x-tolvane-server-name` or `x-vorn-server-name`), which the SDK reads off its "
           "environment class, but the document has no `servers` of its own to make one; declare the document's "
           "`servers`, or remove the name";
  }
  return std::nullopt;
}

// The types that the client module of an endpoint's group imports for the endpoint's method.
void collect_signature_types(const ir::Endpoint& endpoint, std::set<std::string>& names) {
  std::vector<const ir::TypeRef*> types;
  for (const ir::PathParameter& parameter : endpoint.path_parameters) types.push_back(&parameter.type_ref);
  for (const ir::QueryParameter& parameter : endpoint.query_parameters) types.push_back(&parameter.type_ref);
  for (const ir::HeaderParameter& parameter : endpoint.header_parameters) types.push_back(&parameter.type_ref);
  for (const auto* type : {&endpoint.body_type, &endpoint.response_type, &endpoint.stream_item_type}) {
    if (*type) types.push_back(&**type);
  }
  if (endpoint.body) {
    if (const auto* single = std::get_if<ir::SingleBody>(&*endpoint.body)) types.push_back(&single->type_ref);
    const std::vector<ir::BodyProperty>* properties = nullptr;
    if (const auto* inline_body = std::get_if<ir::InlineBody>(&*endpoint.body)) properties = &inline_body->properties;
    if (const auto* form = std::get_if<ir::FormBody>(&*endpoint.body)) properties = &form->properties;
    if (properties != nullptr) {
      for (const ir::BodyProperty& property : *properties) types.push_back(&property.type_ref);
    }
  }
  for (const ir::TypeRef* type : types) ir::collect_type_ref_names(*type, names);
}

// What a generated class name stands for, and whether the client class name setting renames it.
struct SdkName {
  std::string description;
  bool from_client_class = false;
};
using SdkNames = std::map<std::string, SdkName, std::less<>>;

// Where an inline schema below the components gives the type, as " (at components/schemas/User/properties/
// client)", so that the author knows which schema to rename; "" for a type that a component's key gives, or one
// the document does not show.
std::string inline_type_place(const openapi::OpenApi* document, const std::string& type) {
  if (document == nullptr) return "";
  for (const auto& [key, schema] : document->components.schemas) {
    if (openapi::schema_ref_type_name(openapi::component_schema_ref(key)) == type) return "";
  }
  for (const auto& [key, schema] : document->components.schemas) {
    std::string place = "components/schemas/" + key;
    std::string found;
    ir::for_each_inline_type_named(
        schema, openapi::schema_ref_type_name(openapi::component_schema_ref(key)), type, place,
        [&](const openapi::Schema&, const std::string& at) {
          if (found.empty()) found = at;
        },
        [&] { return found.empty(); });
    if (!found.empty()) return " (at " + found + ")";
  }
  return "";
}

// The types named like an SDK class, with what each would hide, when the caller collects them all.
using Clashes = std::map<std::string, std::string>;

std::optional<std::string> type_clash(const std::set<std::string>& types, const SdkNames& names,
                                      const openapi::OpenApi* document = nullptr, Clashes* collected = nullptr) {
  for (const std::string& type : types) {
    const auto found = names.find(type);
    if (found == names.end()) continue;
    if (collected != nullptr) {
      collected->try_emplace(type, found->second.description);
      continue;
    }
    return "the schema type `" + type + "`" + inline_type_place(document, type) + " has the name of " +
           found->second.description +
           ", and one would hide the other; rename the schema with `x-tolvane-type-name`" +
           (found->second.from_client_class ? ", or the client with the `client-class-name` setting" : "");
  }
  return std::nullopt;
}

// The class names of a sub-client path's client module, as the client writers form them.
std::string sub_client_words(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return naming::spell_leading_digit(naming::pascal_words(slash == std::string_view::npos ? path
                                                                                          : path.substr(slash + 1)));
}

// A type of the SDK must not take a name that a module importing it binds otherwise: the package's __init__.py
// exports the root types beside the client classes, the environment and the default clients, and a client module
// imports the types of its methods beside the client wrappers, its raw client and its own classes.
// With `collected`, every type so named is added to it and nothing else is refused.
std::optional<std::string> sdk_class_names(const ir::LoweredApi& api, const openapi::OpenApi* document,
                                           Clashes* collected = nullptr) {
  // `False`, `None` and `True` are the keywords a PascalCase type name can spell; no class can take them.
  const auto keyword_type = [](const ir::TypeDefinition& definition) -> std::optional<std::string> {
    const std::string& type = ir::type_name_of(definition);
    if (!naming::is_python_keyword(type)) return std::nullopt;
    return "the schema type `" + type + "` is a Python keyword, which no class can take; rename the schema with " +
           "`x-tolvane-type-name`";
  };
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    if (std::optional<std::string> found = keyword_type(definition)) {
      if (collected == nullptr) return found;
      collected->try_emplace(ir::type_name_of(definition), "a Python keyword");
    }
  }
  for (const ir::NamespacedType& type : api.namespaced_types) {
    if (std::optional<std::string> found = keyword_type(type.definition)) {
      if (collected == nullptr) return found;
    }
  }
  const std::string& client = api.options.client_class_name;
  SdkNames exported = {
      {client, {"the SDK's client class", true}},
      {"Async" + client, {"the SDK's asynchronous client class", true}},
      {"DefaultAioHttpClient", {"the SDK's default aiohttp client"}},
      {"DefaultAsyncHttpxClient", {"the SDK's default httpx client"}},
  };
  if (api.environments) exported.emplace(api.environments->class_name, SdkName{"the SDK's environment class", true});
  // A model's own module imports the base class of every model under its name.
  const auto named_like_base = [](const ir::TypeDefinition& definition) {
    return std::holds_alternative<ir::Model>(definition) && ir::type_name_of(definition) == "UniversalBaseModel";
  };
  if (std::ranges::any_of(api.type_definitions, named_like_base) ||
      std::ranges::any_of(api.namespaced_types,
                          [&](const ir::NamespacedType& type) { return named_like_base(type.definition); })) {
    std::optional<std::string> clash = type_clash(
        {"UniversalBaseModel"}, {{"UniversalBaseModel", {"the base class of the SDK's models"}}}, nullptr, collected);
    if (clash) return clash;
  }
  std::set<std::string> root_types;
  for (const ir::TypeDefinition& definition : api.type_definitions) root_types.insert(ir::type_name_of(definition));
  if (std::optional<std::string> clash = type_clash(root_types, exported, document, collected)) return clash;
  // The package exports its top-level sub-client packages by their names too.
  for (const std::string& path : api.subclient_paths) {
    const std::string_view top = std::string_view(path).substr(0, path.find('/'));
    if (const auto found = exported.find(top); collected == nullptr && found != exported.end()) {
      return "the sub-client `" + std::string(top) + "` has the name of " + found->second.description +
             ", and one would hide the other; set `client-class-name` to another name";
    }
  }

  std::map<std::string, std::set<std::string>, std::less<>> imported_types;  // per client module's group path
  for (const ir::Endpoint& endpoint : api.endpoints) {
    collect_signature_types(endpoint, imported_types[endpoint.group_path]);
  }
  for (const auto& [path, types] : imported_types) {
    SdkNames bound = {
        {"SyncClientWrapper", {"the SDK's client wrapper"}},
        {"AsyncClientWrapper", {"the SDK's asynchronous client wrapper"}},
        {"RequestOptions", {"the SDK's request options"}},
    };
    if (!path.empty()) {
      const std::string words = sub_client_words(path);
      const std::string quoted = "`" + path + "`";
      bound.emplace(words + "Client", SdkName{"the client class of the sub-client " + quoted});
      bound.emplace("Async" + words + "Client", SdkName{"the asynchronous client class of the sub-client " + quoted});
      bound.emplace("Raw" + words + "Client", SdkName{"the raw client class of the sub-client " + quoted});
      bound.emplace("AsyncRaw" + words + "Client",
                    SdkName{"the asynchronous raw client class of the sub-client " + quoted});
    } else {
      bound.insert(exported.begin(), exported.end());
      bound.emplace("Raw" + client, SdkName{"the SDK's raw client class", true});
      bound.emplace("AsyncRaw" + client, SdkName{"the SDK's asynchronous raw client class", true});
      bound.emplace("LogConfig", SdkName{"the SDK's logging configuration"});
      bound.emplace("Logger", SdkName{"the SDK's logger"});
      bound.emplace("ApiError", SdkName{"the SDK's error class"});
      for (const std::string& child : api.subclient_paths) {
        if (child.find('/') != std::string::npos) continue;
        const std::string words = sub_client_words(child);
        bound.emplace(words + "Client", SdkName{"the client class of the sub-client `" + child + "`"});
        bound.emplace("Async" + words + "Client",
                      SdkName{"the asynchronous client class of the sub-client `" + child + "`"});
      }
    }
    if (std::optional<std::string> clash = type_clash(types, bound, document, collected)) return clash;
  }
  return std::nullopt;
}

using Check = std::optional<std::string> (*)(const ir::LoweredApi&);

Refused first_finding(const ir::LoweredApi& api, std::initializer_list<Check> checks) {
  for (const Check check : checks) {
    if (std::optional<std::string> finding = check(api)) return RefusalFinding(std::move(*finding));
  }
  return std::nullopt;
}

}  // namespace

Refused check_lowered_names(const ir::LoweredApi& api) {
  return first_finding(api, {idempotency_header_names, header_prefix, environment_names, basic_names,
                             credential_names});
}

std::map<std::string, std::string> types_named_like_sdk_classes(const ir::LoweredApi& api) {
  Clashes collected;
  (void)sdk_class_names(api, nullptr, &collected);
  return collected;
}

Refused check_added_lowered_names(const ir::LoweredApi& api, const openapi::OpenApi* document) {
  TOLVANE_RETURN_REFUSAL(first_finding(api, {constructor_parameters}));
  if (std::optional<std::string> finding = subclient_package_names(api, document)) {
    return RefusalFinding(std::move(*finding));
  }
  TOLVANE_RETURN_REFUSAL(first_finding(api, {method_parameter_names}));
  if (std::optional<std::string> finding = sdk_class_names(api, document)) return RefusalFinding(std::move(*finding));
  TOLVANE_RETURN_REFUSAL(first_finding(api, {method_names, operation_servers_without_environments}));
  if (std::optional<std::string> finding = header_names(api, document)) return RefusalFinding(std::move(*finding));
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
