// Sub-client packages named apart from the SDK's own modules.
#include "ir/api/subclient_names_apart.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/api/endpoint.h"

namespace tolvane::ir {

namespace {

// Whether the SDK writes a file or package of the segment's name beside the sub-client package of that name.
bool taken_by_the_sdk(const LoweredApi& api, std::string_view segment, std::string_view parent, bool top,
                      const std::set<std::string, std::less<>>& namespaced_parents) {
  // These two names clash at every level, so they are tested before `top` matters.
  if (segment == "client" || segment == "raw_client") return true;
  // At the root the clash depends on root type definitions; below it, on the parent itself owning
  // a namespaced type. `a/types` clashes only when some type has the group path `a`.
  if (segment == "types") return top ? !api.type_definitions.empty() : namespaced_parents.contains(parent);
  if (!top) return false;
  return segment == "core" || segment == "_default_clients" ||
         (segment == "version" && api.options.layout == settings::Layout::Packaged) ||
         (segment == "errors" && !api.errors.empty()) ||
         (segment == "environment" && api.environments.has_value());
}

// Calls visit(prefix, segment, parent) for each segment of a "/"-joined path, "a/b" giving ("a", "a", "") and
// ("a/b", "b", "a").
template <class Visit>
void for_each_prefix(std::string_view path, Visit visit) {
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    // The parent stops before the slash: in "a/b" the second segment starts at 2, so its parent is
    // the first 1 character. An empty path would still be visited once, with empty text, which is
    // why callers skip it.
    visit(path.substr(0, end), path.substr(start, end - start), path.substr(0, start == 0 ? 0 : start - 1));
    if (slash == std::string_view::npos) return;
    start = slash + 1;
  }
}

}  // namespace

// Works in two phases: it first decides on the original paths which prefixes clash, then rewrites
// every path. No rename can therefore influence the check of another. The type definitions,
// namespaced types, errors and environments must already be filled in, since the check reads them.
void name_subclients_apart(LoweredApi& api) {
  std::set<std::string, std::less<>> namespaced_parents;
  for (const NamespacedType& type : api.namespaced_types) namespaced_parents.insert(type.group_path);
  // These views point into strings that are rewritten further down, so they are used only to build
  // `prefixes`, which owns its text.
  std::vector<std::string_view> paths(api.subclient_paths.begin(), api.subclient_paths.end());
  for (const NamespacedType& type : api.namespaced_types) paths.push_back(type.group_path);
  std::set<std::string, std::less<>> prefixes;
  for (const std::string_view path : paths) {
    if (path.empty()) continue;
    // Each level counts, not just whole paths: `a/core` also enters `a`, even when no path is
    // exactly `a`.
    for_each_prefix(path, [&](std::string_view prefix, std::string_view, std::string_view) {
      prefixes.emplace(prefix);
    });
  }
  // The renamed prefixes, by their original text.
  std::set<std::string, std::less<>> renamed;
  for (const std::string& prefix : prefixes) {
    const std::size_t slash = prefix.rfind('/');
    const bool top = slash == std::string::npos;
    const std::string_view segment = top ? std::string_view(prefix) : std::string_view(prefix).substr(slash + 1);
    const std::string_view parent = top ? std::string_view() : std::string_view(prefix).substr(0, slash);
    if (segment.empty() || !taken_by_the_sdk(api, segment, parent, top, namespaced_parents)) continue;
    // Where the suffixed name is a sub-client of its own, naming apart would join the two: the refusal stands.
    if (prefixes.contains(prefix + "_")) continue;
    renamed.insert(prefix);
  }
  if (renamed.empty()) return;

  // Prefixes are looked up in their original form while the new text grows separately, and `path`
  // is replaced only after the walk. With `core` and `core/client` renamed, `core/client/x`
  // becomes `core_/client_/x`.
  const auto rewrite = [&renamed](std::string& path) {
    if (path.empty()) return;
    std::string written;
    for_each_prefix(path, [&](std::string_view prefix, std::string_view segment, std::string_view) {
      if (!written.empty()) written += '/';
      written += segment;
      if (renamed.contains(prefix)) written += '_';
    });
    path = std::move(written);
  };
  for (const std::string& prefix : renamed) {
    std::string written = prefix;
    rewrite(written);
    std::string place;
    // Takes the first endpoint in the group or below it, and leaves the place empty when there is
    // none. This has to run before the endpoints are rewritten, as it compares original paths. The
    // added slash keeps `core` from matching `core2`.
    for (const Endpoint& endpoint : api.endpoints) {
      if (endpoint.group_path == prefix || endpoint.group_path.starts_with(prefix + "/")) {
        place = endpoint.place;
        break;
      }
    }
    api.subclients_named_apart.push_back({prefix, std::move(written), std::move(place)});
  }
  for (std::string& path : api.subclient_paths) rewrite(path);
  for (Endpoint& endpoint : api.endpoints) rewrite(endpoint.group_path);
  for (NamespacedType& type : api.namespaced_types) rewrite(type.group_path);
  for (ReplacedEndpoint& replaced : api.replaced_endpoints) rewrite(replaced.group_path);
  // Map keys cannot be changed in place, so the titles move into a new map under the rewritten
  // paths.
  std::map<std::string, std::string> titles;
  for (auto& [path, title] : api.subclient_titles) {
    std::string written = path;
    rewrite(written);
    titles.emplace(std::move(written), std::move(title));
  }
  api.subclient_titles = std::move(titles);
}

base::Warnings subclients_named_apart_warnings(const LoweredApi& api) {
  base::Warnings warnings;
  for (const SubclientNamedApart& named : api.subclients_named_apart) {
    const std::size_t slash = named.original.rfind('/');
    // Only the last segment is named as the SDK's own: for `a/client` that is `client`.
    const std::string own = slash == std::string::npos ? named.original : named.original.substr(slash + 1);
    std::string attribute = "client.";
    // The written path becomes an attribute chain: `core_/client_` reads `client.core_.client_`.
    for (const char c : named.written) attribute += c == '/' ? '.' : c;
    warnings.push_back({named.place.empty() ? "x-tolvane-sdk-group-name" : named.place,
                        "the sub-client `" + named.original + "` is written as `" + named.written + "` (`" +
                            attribute + "`), apart from the SDK's own `" + own + "`",
                        base::WarningKind::SubClientNamedApart});
  }
  return warnings;
}

}  // namespace tolvane::ir
