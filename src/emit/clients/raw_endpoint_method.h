// One raw endpoint method, synchronous or asynchronous: the request through the client wrapper's httpx client,
// the response wrapped with its parsed data, a pager, or a context manager over a stream of items or bytes, and
// the declared error statuses raised as their error classes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "emit/python/import_set.h"
#include "ir/api/endpoint_fwd.h"

namespace tolvane::emit::clients {

// The method text, its first line at 4 spaces, without a final line feed; records every import it needs.
std::string render_raw_endpoint_method(const ir::Endpoint& endpoint, bool is_async,
                                       const base::DepartureOptions& departures, python::ImportSet& imports);

// The local name of HttpResponse or AsyncHttpResponse of the core module `http_response`. Records nothing.
std::string response_class_name(const python::ImportSet& imports, std::string_view class_name);

}  // namespace tolvane::emit::clients
