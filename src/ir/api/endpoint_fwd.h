// The endpoint record named without its definition, for headers that only pass it by reference: including its
// definition would rebuild every user of such a header whenever an endpoint fact changes.
#pragma once

namespace tolvane::ir {
struct Endpoint;
}  // namespace tolvane::ir
