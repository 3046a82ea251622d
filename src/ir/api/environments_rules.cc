// The environment class from the document's servers.
#include "ir/api/environments_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "base/departure.h"
#include "base/text_pieces.h"
#include "ir/api/method_names.h"
#include "openapi/query/path_item_operations.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/words.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

// Turns the document's servers into the data for a generated environment class. build_environments
// is the entry that joins the parts: environment_name picks member names, server_url resolves each
// URL, url_variables lists the default server's parameters, and operation_server_fields adds the
// URLs of servers declared on operations. The functions share no state and read the document
// without changing it. Named operation fields are worked out before unnamed ones, because an
// unnamed field must avoid names already in use.
constexpr std::array<std::string_view, 10> kRootClientParameters = {
    "headers",    "timeout",     "logging",          "base_url",         "environment",
    "max_retries", "httpx_client", "follow_redirects", "stream_reconnection_enabled",
    "max_stream_reconnection_attempts"};

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A default is written into the URL as the text a caller would pass for it, which the constructor substitutes
// unchanged: the delimiters of a URL (a host's port, a base path's slashes) stay, and an escape already written
// stays one. Only what no URL may hold is escaped; without `keeps_delimiters`, every byte but the unreserved ones.
std::string percent_encoded_default(std::string_view text, bool keeps_delimiters) {
  // With `keeps_delimiters`, "a/b c" becomes "a/b%20c"; without it, "a%2Fb%20c".
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kReserved = ":/?#[]@!$&'()*+,;=";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only the percent sign is decided here; the two hex digits after it pass on the next turns as
    // ordinary letters or digits. So a kept "%2F" stays "%2F", while a cut-off "%2" becomes
    // "%252".
    const bool escape_kept = c == '%' && i + 2 < text.size() && is_hex_digit(text[i + 1]) && is_hex_digit(text[i + 2]);
    if (naming::is_letter_or_digit(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
        (keeps_delimiters && (kReserved.find(c) != std::string_view::npos || escape_kept))) {
      out += c;
    } else {
      // Plain char may be signed, so a byte of 0x80 or more could be negative and index outside
      // kHex; the cast keeps both halves in 0 to 15.
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

// A value that is absent, not text or only white space counts as missing, so callers fall through
// to their next source; other text comes back trimmed.
std::optional<std::string> nonblank_text(const std::optional<json::Value>& value) {
  if (!value || !value->is_text()) return std::nullopt;
  const std::string_view trimmed = platform::trim_white_space(value->as_text());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// The name extension wins over the description, and a server with neither usable gets no
// environment member of its own name.
std::optional<std::string> environment_name(const openapi::Server& server) {
  if (const std::optional<std::string> name = nonblank_text(server.server_name.pick())) {
    return naming::ascii_upper(naming::snake_case(*name));
  }
  if (!server.description) return std::nullopt;
  const std::string word = naming::ascii_lower(platform::trim_white_space(*server.description));
  // The whole description must be one of these words, in any letter case: " Sandbox " gives
  // SANDBOX, but "Sandbox server" gives no name.
  if (word == "production" || word == "sandbox") return naming::ascii_upper(word);
  return std::nullopt;
}

}  // namespace

std::string server_url(const openapi::Server& server, const base::DepartureOptions& departures) {
  const bool keeps_delimiters = departs(departures, base::Departure::kServerVariableDefaultDelimiters);
  // The extension's URL goes through the same substitution and slash removal as the plain url.
  std::string url = nonblank_text(server.default_url.pick()).value_or(server.url);
  for (const auto& [name, variable] : server.variables) {
    // Braces in a default are escaped in both modes, so a substituted default brings in no
    // placeholder for a later variable to replace.
    url = base::replace_all(url, "{" + name + "}", percent_encoded_default(variable.default_value, keeps_delimiters));
  }
  if (url == "/") return "";
  if (url.ends_with('/') && !url.ends_with("://")) url.pop_back();
  return url;
}

std::vector<UrlVariable> url_variables(const openapi::Server& server) {
  std::vector<UrlVariable> variables;
  for (const auto& [name, variable] : server.variables) {
    std::string parameter = naming::snake_case(name);
    // A variable that shares a name with a root client parameter would give the constructor two
    // parameters of one name, so "timeout" becomes "server_url_timeout".
    for (const std::string_view reserved : kRootClientParameters) {
      if (parameter == reserved) {
        parameter = "server_url_" + parameter;
        break;
      }
    }
    // The default is stored as written, unlike the percent-encoded form that server_url puts into
    // the URL.
    variables.push_back(UrlVariable{name, std::move(parameter), variable.default_value});
  }
  return variables;
}

namespace {

std::vector<EnvironmentUrl> named_operation_server_fields(const openapi::OpenApi& document,
                                                          const base::DepartureOptions& departures) {
  std::vector<EnvironmentUrl> fields;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      for (const openapi::Server& server : operation->servers) {
        const std::optional<std::string> name = nonblank_text(server.server_name.pick());
        if (!name) continue;
        std::string field = naming::ascii_identifier(naming::snake_case(*name));
        // A Python keyword cannot be a field name, so "class" becomes "class_".
        if (naming::is_python_keyword(field)) field += '_';
        bool seen = false;
        // Duplicates are compared after conversion, so two server names that yield one identifier
        // share a field, and the first one's URL stays.
        for (const EnvironmentUrl& existing : fields) seen = seen || existing.name == field;
        if (!seen) fields.push_back(EnvironmentUrl{std::move(field), server_url(server, departures)});
      }
    }
  }
  return fields;
}

// The stem of an unnamed server's field: the operationId's words, else the method and path's.
std::string unnamed_server_stem(const openapi::Operation& operation, std::string_view method, std::string_view path) {
  if (operation.operation_id) {
    std::string stem = naming::ascii_identifier(naming::snake_case(*operation.operation_id));
    // An operationId without usable characters can leave an empty stem or only underscores; the
    // method and path then name the field.
    if (std::ranges::any_of(stem, [](char c) { return c != '_'; })) return stem;
  }
  return path_method_name(method, path);
}

}  // namespace

bool has_unnamed_own_server(const openapi::OpenApi& document, const openapi::Operation& operation) {
  if (operation.servers.empty()) return false;
  const openapi::Server& server = operation.servers.front();
  if (nonblank_text(server.server_name.pick())) return false;
  // URLs are compared as written, before variables are substituted; only the operation's first
  // server counts.
  return std::ranges::none_of(document.servers, [&](const openapi::Server& own) { return own.url == server.url; });
}

std::vector<UnnamedOperationServer> unnamed_operation_servers(const openapi::OpenApi& document,
                                                              const base::DepartureOptions& departures) {
  std::vector<UnnamedOperationServer> unnamed;
  if (document.servers.empty() || !departs(departures, base::Departure::kUnnamedOperationServersReached)) {
    return unnamed;
  }
  // Named fields are reserved up front, so an unnamed field gives way even to a named one that
  // appears later in the document.
  std::set<std::string, std::less<>> taken{"base"};
  for (const EnvironmentUrl& field : named_operation_server_fields(document, departures)) taken.insert(field.name);
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      if (!has_unnamed_own_server(document, *operation)) continue;
      const std::string stem = unnamed_server_stem(*operation, method, path) + "_server";
      std::string field = stem;
      // Numbering starts at 2: a second "get_user_server" becomes "get_user_server_2", the next
      // "get_user_server_3".
      for (std::size_t n = 2; taken.contains(field); ++n) field = stem + "_" + std::to_string(n);
      taken.insert(field);
      unnamed.push_back({operation, EnvironmentUrl{std::move(field), server_url(operation->servers.front(), departures)}});
    }
  }
  return unnamed;
}

std::vector<EnvironmentUrl> operation_server_fields(const openapi::OpenApi& document,
                                                    const base::DepartureOptions& departures) {
  std::vector<EnvironmentUrl> fields = named_operation_server_fields(document, departures);
  for (UnnamedOperationServer& unnamed : unnamed_operation_servers(document, departures)) {
    fields.push_back(std::move(unnamed.field));
  }
  return fields;
}

std::vector<ReplacedServer> replaced_environment_servers(const openapi::OpenApi& document,
                                                        const base::DepartureOptions& departures) {
  std::vector<ReplacedServer> replaced;
  std::vector<std::pair<std::string, std::size_t>> named;
  for (std::size_t i = 0; i < document.servers.size(); ++i) {
    const std::optional<std::string> name = environment_name(document.servers[i]);
    if (!name) continue;
    const auto entry = std::ranges::find(named, *name, &std::pair<std::string, std::size_t>::first);
    if (entry == named.end()) {
      named.emplace_back(*name, i);
      continue;
    }
    // Resolved URLs are compared, so servers written differently that come to the same URL are not
    // reported.
    if (server_url(document.servers[entry->second], departures) != server_url(document.servers[i], departures)) {
      replaced.push_back(ReplacedServer{*name, entry->second, i});
    }
    // The latest holder is remembered even when nothing was reported. Three servers of one name
    // with URLs u1, u2, u1 give the pairs 0 to 1 and 1 to 2.
    entry->second = i;
  }
  return replaced;
}

std::optional<Environments> build_environments(const openapi::OpenApi& document, std::string_view client_class_name,
                                               const base::DepartureOptions& departures) {
  if (document.servers.empty()) return std::nullopt;
  // Named servers in the order of each name's first occurrence; a repeated name takes the later server.
  std::vector<std::pair<std::string, const openapi::Server*>> named;
  for (const openapi::Server& server : document.servers) {
    const std::optional<std::string> name = environment_name(server);
    if (!name) continue;
    bool replaced = false;
    for (auto& entry : named) {
      if (entry.first == *name) {
        // Only the pointer changes, so the name keeps its place. PRODUCTION with u1, SANDBOX with
        // u2, then PRODUCTION with u3 leaves PRODUCTION first, now with u3.
        entry.second = &server;
        replaced = true;
      }
    }
    if (!replaced) named.emplace_back(*name, &server);
  }
  Environments environments;
  const openapi::Server* default_server = &document.servers.front();
  // Without any name, the first server alone becomes DEFAULT and the other servers add no members.
  if (named.empty()) {
    environments.default_environment = EnvironmentUrl{"DEFAULT", server_url(*default_server, departures)};
  } else {
    // The first named server is the default even when an unnamed one stands before it; the
    // template and variables below must come from this same server.
    default_server = named.front().second;
    environments.default_environment = EnvironmentUrl{named.front().first, server_url(*default_server, departures)};
    for (std::size_t i = 1; i < named.size(); ++i) {
      environments.other_environments.push_back(EnvironmentUrl{named[i].first, server_url(*named[i].second, departures)});
    }
  }
  environments.url_template = default_server->url;
  environments.url_variables = url_variables(*default_server);
  environments.url_fields = operation_server_fields(document, departures);
  // Fields exist but none is named, so every one belongs to an unnamed server; a single named
  // field turns this off.
  environments.takes_base_url = !environments.url_fields.empty() && named_operation_server_fields(document, departures).empty();
  environments.class_name = std::string(client_class_name) + "Environment";
  return environments;
}

}  // namespace tolvane::ir
