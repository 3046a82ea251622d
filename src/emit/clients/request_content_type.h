// The content type a raw endpoint method sends in its headers, decided from the body's kind and the facts that
// lowering recorded about the body schema.
#pragma once

#include <optional>
#include <string>

#include "base/departure_options.h"
#include "ir/api/endpoint_fwd.h"

namespace tolvane::emit::clients {

// The content-type header value, or nothing when none is sent (no body, a multipart form, or a body the
// decision leaves to httpx).
std::optional<std::string> request_content_type(const ir::Endpoint& endpoint,
                                                const base::DepartureOptions& departures);

}  // namespace tolvane::emit::clients
