// The headers the root client takes once: further API keys, headers most operations declare, and the
// document's global headers, in that order.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "ir/api/client_auth.h"
#include "ir/api/client_header.h"
#include "json/ordered_map.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The header parameters of the operations of `paths` by name, in first-seen order, and the number of
// operations (every operation counts, webhooks do not).
struct HeaderStatistics {
  json::OrderedMap<std::string, HeaderUsage> usages;
  std::uint64_t operation_count = 0;
};

HeaderStatistics header_statistics(const openapi::OpenApi& document);

// A scalar header that some operations do not declare, required by every one that does, with no default that the
// client could send: the client takes it as a required argument, since an optional one left out would make every call
// that requires it fail. (Declared by every operation, such a header is required anyway.)
bool takes_required_argument(const HeaderUsage& usage, std::uint64_t operation_count);

// The constructor parameter name of a header: a leading "X-"/"x-" dropped, then snake_identifier.
std::string header_parameter_name(std::string_view header);

// The apiKey header schemes in map order, the first skipped when it is the client's own HeaderKey.
std::vector<ClientHeader> secondary_auth_headers(const openapi::OpenApi& document, bool skip_first);

// The headers declared by at least three quarters of the operations, except the excluded and the
// authentication headers and the taken names.
std::vector<ClientHeader> promote_common_headers(const HeaderStatistics& statistics, const openapi::OpenApi& document,
                                                 const std::set<std::string>& taken_names,
                                                 const base::DepartureOptions& departures);

bool is_user_agent(std::string_view name);
// User-Agent, Origin, Cookie and Content-Type, ignoring ASCII case.
bool is_excluded_common_header(std::string_view name);
// The header of an apiKey header scheme, or "Authorization" under bearer or basic authentication.
bool is_auth_header(const openapi::OpenApi& document, std::string_view name);

// The client headers in their order, and the set of their header names that endpoint lowering receives.
struct ClientHeaderCollection {
  std::vector<ClientHeader> headers;
  std::set<std::string> names;
};

ClientHeaderCollection collect_client_headers(const openapi::OpenApi& document,
                                              const base::DepartureOptions& departures);

}  // namespace tolvane::ir
