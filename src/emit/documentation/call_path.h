// The dotted path by which documentation code calls an endpoint's method.
#pragma once

#include <string>

#include "ir/api/endpoint_fwd.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit::documentation {

// A method or parameter name as reference.md shows it, without its trailing underscores.
std::string without_trailing_underscores(std::string name);

// The method name as code examples write it: without its trailing underscores, unless those make a Python keyword
// usable as a name ("import_" stays, since client.import(...) would not parse), or the method took them since its
// class body reads the name without them (`core_`): the name without them is not the method's.
std::string example_method_name(const ir::LoweredApi& api, const ir::Endpoint& endpoint);

// The method name as reference.md headings show it: without its trailing underscores, unless its class body reads
// the name without them.
std::string heading_method_name(const ir::LoweredApi& api, const ir::Endpoint& endpoint);

// "client.{group.path}.{method}" with the method written by `example_method_name`.
std::string example_call_path(const ir::LoweredApi& api, const ir::Endpoint& endpoint);

}  // namespace tolvane::emit::documentation
