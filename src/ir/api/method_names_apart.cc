// Methods named apart from the earlier methods and the sub-clients of their client.
#include "ir/api/method_names_apart.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/api/call_path.h"
#include "ir/api/endpoint.h"
#include "naming/name_scope.h"

namespace tolvane::ir {

namespace {

using GroupName = std::pair<std::string, std::string>;  // (group path, name in it)

// Every (parent group path, name) that a sub-client takes in its parent's client.
std::set<GroupName> subclient_names(const std::vector<std::string>& subclient_paths) {
  std::set<GroupName> names;
  for (const std::string& path : subclient_paths) {
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t slash = path.find('/', start);
      if (slash == std::string::npos) slash = path.size();
      names.emplace(path.substr(0, start == 0 ? 0 : start - 1), path.substr(start, slash - start));
      start = slash + 1;
    }
  }
  return names;
}

// The names every client class binds itself: a method of one of them would replace it, or be hidden on the
// object by the attribute of that name.
constexpr std::string_view kClientOwnNames[] = {"__init__", "_client_wrapper", "_raw_client", "with_raw_response"};

// Whether the client class of the group binds the name itself: one of the names above, or the attribute that
// keeps a sub-client of it ("_{name}").
bool bound_by_the_client(const std::set<GroupName>& subclients, const GroupName& key) {
  if (std::ranges::find(kClientOwnNames, key.second) != std::end(kClientOwnNames)) return true;
  return key.second.starts_with('_') && subclients.contains({key.first, key.second.substr(1)});
}

}  // namespace

std::vector<RenamedMethod> name_methods_apart(std::vector<Endpoint>& endpoints,
                                              const std::vector<std::string>& subclient_paths) {
  const std::set<GroupName> subclients = subclient_names(subclient_paths);
  // The names each client (by group path) holds: its sub-clients' and its methods'.
  std::map<std::string, naming::NameScope> scopes;
  for (const auto& [group, name] : subclients) scopes[group].reserve(name);
  for (const Endpoint& endpoint : endpoints) scopes[endpoint.group_path].reserve(endpoint.method_name);
  // The operation ("{METHOD} {path}") whose method holds each name so far.
  std::map<GroupName, std::string> holders;
  std::vector<RenamedMethod> renamed;
  for (Endpoint& endpoint : endpoints) {
    const std::string operation = std::string(endpoint.request_method) + " " + endpoint.path;
    if (endpoint.method_name.empty()) continue;
    GroupName key{endpoint.group_path, endpoint.method_name};
    const auto holder = holders.find(key);
    const bool under_subclient = endpoint.supported && subclients.contains(key);
    const bool client_own = endpoint.supported && bound_by_the_client(subclients, key);
    if (holder == holders.end() && !under_subclient && !client_own) {
      holders.emplace(std::move(key), operation);
      continue;
    }
    std::string name = scopes[endpoint.group_path].numbered(endpoint.method_name, [&](std::string_view fresh) {
      return bound_by_the_client(subclients, {endpoint.group_path, std::string(fresh)});
    });
    RenamedMethod rename{endpoint.place, endpoint.group_path, endpoint.method_name, name,
                         holder == holders.end() ? std::string() : holder->second};
    rename.client_own = holder == holders.end() && !under_subclient;
    renamed.push_back(std::move(rename));
    endpoint.method_name = name;
    holders.emplace(GroupName{endpoint.group_path, name}, operation);
  }
  return renamed;
}

base::Warnings renamed_method_warnings(const LoweredApi& api) {
  base::Warnings warnings;
  for (const RenamedMethod& renamed : api.renamed_methods) {
    const std::string given = method_call_path(renamed.group_path, renamed.given_name);
    std::string holder = renamed.hidden_read ? "its client's class reads `" + renamed.given_name + "` after it"
                         : !renamed.earlier_operation.empty()
                             ? renamed.earlier_operation + " gives `" + given + "` too"
                         : renamed.client_own ? "its client binds `" + renamed.given_name + "` itself"
                                              : "the sub-client `" + given + "` has that name";
    warnings.push_back({renamed.place,
                        "its method is `" + method_call_path(renamed.group_path, renamed.method_name) +
                            "`, named apart from `" + given + "` since " + holder +
                            (renamed.types_named_after ? ", and its own types are named after it" : "") +
                            "; choose its name with x-tolvane-sdk-method-name",
                        base::WarningKind::MethodRenamed});
  }
  return warnings;
}

}  // namespace tolvane::ir
