// Servers of the document that the SDK reaches by no URL: a document server whose environment member a later
// server of the same name takes, the `servers` of path items, which the SDK does not read, and an operation's
// servers that no server-name extension names.
#pragma once

#include "base/departure_options.h"
#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "json/value.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// One warning per replaced document server, placed at the later server ("servers/1"), naming both URLs and
// the environment member.
base::Warnings replaced_server_warnings(const openapi::OpenApi& document, const LoweredApi& api);

// One warning for all the path items of the raw document's `paths` whose own `servers` would send an operation
// of the loaded document (one without `servers` of its own) elsewhere than the document's servers, placed at the
// first of them; none when there is no such path item. Path items whose servers are the document's own lose
// nothing.
base::Warnings path_server_warnings(const json::Value& tree, const openapi::OpenApi& document);

// One warning for all the operations whose own `servers` name no server (`x-tolvane-server-name`), which the SDK
// reads no URL from, when the first of them is none of the document's servers; placed at the first such operation.
// None where the environment reaches them (`unnamed_operation_servers`).
base::Warnings unnamed_operation_server_warnings(const openapi::OpenApi& document,
                                                 const base::DepartureOptions& departures);

}  // namespace tolvane::ir
