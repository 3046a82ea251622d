// Servers of the document that the SDK reaches by no URL.
#include "ir/api/server_warnings.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>

#include "ir/api/environments_rules.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

namespace {

// The `url` texts of a raw `servers` list; entries without a text `url` give none.
std::set<std::string> raw_urls(const json::Array& servers) {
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
  const auto operations = openapi::path_item_operations(item);
  return std::ranges::any_of(operations, [](const auto& entry) { return entry.second->servers.empty(); });
}

}  // namespace

base::Warnings replaced_server_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  if (!api.environments) return warnings;
  for (const ReplacedServer& replaced : replaced_environment_servers(document)) {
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

base::Warnings path_server_warnings(const json::Value& tree, const openapi::OpenApi& document) {
  if (!tree.is_object()) return {};
  const json::Value* paths = tree.as_object().get(std::string("paths"));
  if (paths == nullptr || !paths->is_object()) return {};
  std::set<std::string> document_urls;
  for (const openapi::Server& server : document.servers) document_urls.insert(server.url);
  std::size_t count = 0;
  std::string first;
  for (const auto& [path_key, raw_item] : paths->as_object()) {
    if (!raw_item.is_object()) continue;
    const json::Value* servers = raw_item.as_object().get(std::string("servers"));
    if (servers == nullptr || !servers->is_array() || servers->as_array().empty()) continue;
    if (raw_urls(servers->as_array()) == document_urls) continue;
    const openapi::PathItem* item = document.paths.get(path_key);
    if (item == nullptr || !has_operation_without_servers(*item)) continue;
    if (count++ == 0) first = path_key;
  }
  if (count == 0) return {};
  const std::string who = count == 1 ? "the path item declares" : std::to_string(count) + " path items declare";
  const std::string which = count == 1 ? "" : " (this the first)";
  const std::string where = document.servers.empty() ? "the client's `base_url`" : "the URL of the client's environment";
  return {{"paths/" + first,
           who + " `servers` of " + (count == 1 ? "its" : "their") + " own" + which +
               ", which the SDK does not read: the calls of " + (count == 1 ? "its" : "their") +
               " operations go to " + where + "; to send them to " + (count == 1 ? "that server" : "those servers") +
               ", move the `servers` onto each operation and name the server with `x-tolvane-server-name`" +
               (document.servers.empty() ? ", and declare the document's `servers`" : ""),
           base::WarningKind::PathServersNotRead}};
}

}  // namespace tolvane::ir
