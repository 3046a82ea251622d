// Servers of the document that the SDK reaches by no URL.
#include "ir/api/server_warnings.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "ir/api/environments_rules.h"
#include "openapi/query/operation_place.h"
#include "openapi/query/path_item_operations.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

// The `url` texts of a raw `servers` list; entries without a text `url` give none.
std::set<std::string> raw_urls(const json::Array& servers) {
  // A set, so that order and repeats do not count when the caller compares it with document_urls.
  std::set<std::string> urls;
  for (const json::Value& server : servers) {
    if (!server.is_object()) continue;
    const json::Value* url = server.as_object().get(std::string("url"));
    if (url != nullptr && url->is_text()) urls.insert(url->as_text());
  }
  return urls;
}

// Whether some operation of the loaded path item takes its URL from the client rather than from servers of its own.
bool has_operation_without_servers(const openapi::PathItem& item) {
  // An operation with servers of its own is not affected by those of its path item, so an item
  // where all operations have them gives no warning. An item without operations gives false as
  // well.
  const auto operations = openapi::path_item_operations(item);
  return std::ranges::any_of(operations, [](const auto& entry) { return entry.second->servers.empty(); });
}

std::set<std::string> document_urls(const openapi::OpenApi& document) {
  std::set<std::string> urls;
  for (const openapi::Server& server : document.servers) urls.insert(server.url);
  return urls;
}

// Where the calls the SDK does not send to their own servers go instead, and what else the fix takes.
std::string where_calls_go(const openapi::OpenApi& document) {
  // This must match the case fix_also picks: with no servers in the document there is no
  // environment URL to name, so the text points at `base_url` and the advice also asks for
  // `servers` to be declared.
  return document.servers.empty() ? "the client's `base_url`" : "the URL of the client's environment";
}

// Begins with a comma or is empty, so that it can be appended straight to the end of either
// message.
std::string fix_also(const openapi::OpenApi& document) {
  return document.servers.empty() ? ", and declare the document's `servers`" : "";
}

}  // namespace

base::Warnings replaced_server_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  if (!api.environments) return warnings;
  // The pairs hold indexes into document.servers, so the document passed here must be the one that
  // the API was lowered from. If servers 0 and 2 give one member, the warning sits at "servers/2"
  // and its text names "servers/0" as the one replaced.
  for (const ReplacedServer& replaced : replaced_environment_servers(document, api.options.departures)) {
    const std::string& earlier = document.servers[replaced.earlier].url;
    const std::string& later = document.servers[replaced.later].url;
    warnings.push_back(
        {"servers/" + std::to_string(replaced.later),
         "the server `" + later + "` gives the environment member `" + api.environments->class_name + "." +
             replaced.name + "`, as the earlier server `" + earlier + "` (servers/" +
             std::to_string(replaced.earlier) + ") does, and takes its place: no environment reaches `" + earlier +
             "`; give one of the two an `x-tolvane-server-name` that no other server gives, for a member of its own",
         base::WarningKind::EnvironmentReplaced});
  }
  return warnings;
}

// Reads two forms of one document: the `servers` of a path item come from the raw tree, its
// operations from the loaded model. The path key joins the two, so both arguments must stem from
// the same source.
base::Warnings path_server_warnings(const json::Value& tree, const openapi::OpenApi& document) {
  if (!tree.is_object()) return {};
  const json::Value* paths = tree.as_object().get(std::string("paths"));
  if (paths == nullptr || !paths->is_object()) return {};
  const std::set<std::string> urls = document_urls(document);
  std::size_t count = 0;
  std::string first;
  for (const auto& [path_key, raw_item] : paths->as_object()) {
    if (!raw_item.is_object()) continue;
    const json::Value* servers = raw_item.as_object().get(std::string("servers"));
    // A missing, malformed or empty list declares no server, so it has nothing to lose and is
    // passed over.
    if (servers == nullptr || !servers->is_array() || servers->as_array().empty()) continue;
    // Compared as sets: with document servers A and B, a path item listing B, A, A is equal and
    // skipped, while one listing A alone differs and goes on to the next test.
    if (raw_urls(servers->as_array()) == urls) continue;
    const openapi::PathItem* item = document.paths.get(path_key);
    // A path that the loaded document does not hold has no calls to misdirect, and the null test
    // must precede the dereference.
    if (item == nullptr || !has_operation_without_servers(*item)) continue;
    // The post-increment compares the old count, so the first match alone sets the place while
    // later ones just add to the total.
    if (count++ == 0) first = path_key;
  }
  if (count == 0) return {};
  // Selects singular or plural throughout the message. With three matches it opens "3 path items
  // declare `servers` of their own (this the first)"; with one, "the path item declares `servers`
  // of its own".
  const bool one = count == 1;
  return {{"paths/" + first,
           (one ? std::string("the path item declares") : std::to_string(count) + " path items declare") +
               " `servers` of " + (one ? "its" : "their") + " own" + (one ? "" : " (this the first)") +
               ", which the SDK does not read: the calls of " + (one ? "its" : "their") + " operations go to " +
               where_calls_go(document) + "; to send them to " + (one ? "that server" : "those servers") +
               ", move the `servers` onto each operation and name the server with `x-tolvane-server-name`" +
               fix_also(document),
           base::WarningKind::PathServersNotRead}};
}

base::Warnings unnamed_operation_server_warnings(const openapi::OpenApi& document,
                                                 const base::DepartureOptions& departures) {
  // Where the environment has a field for each of them, their calls go where the document says.
  if (!unnamed_operation_servers(document, departures).empty()) return {};
  std::size_t count = 0;
  std::string first;
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      // Counts operations, not paths: two such methods under one path add two, and the place names
      // the path and method of the first.
      if (!has_unnamed_own_server(document, *operation)) continue;
      if (count++ == 0) first = openapi::operation_place(path_key, method);
    }
  }
  if (count == 0) return {};
  const bool one = count == 1;
  // The outer braces build the list and the inner ones its single warning, so any number of
  // operations yields one entry.
  return {{first,
           (one ? std::string("the operation declares") : std::to_string(count) + " operations declare") +
               " `servers` of " + (one ? "its" : "their") + " own that no `x-tolvane-server-name` names" +
               (one ? "" : " (this the first)") + ", which the SDK does not read: " + (one ? "its" : "their") +
               " calls go to " + where_calls_go(document) + "; to send them to " +
               (one ? "that server" : "those servers") +
               ", name the operation's first server with `x-tolvane-server-name`" + fix_also(document),
           base::WarningKind::OperationServersNotRead}};
}

}  // namespace tolvane::ir
