// The dotted path by which documentation code calls an endpoint's method.
#pragma once

#include <string>

#include "ir/api/endpoint_fwd.h"

namespace tolvane::emit::documentation {

// A method or parameter name as reference.md shows it, without its trailing underscores.
std::string without_trailing_underscores(std::string name);

// The method name as code examples write it: without its trailing underscores, unless those make a Python keyword
// usable as a name ("import_" stays, since client.import(...) would not parse).
std::string example_method_name(const std::string& method_name);

// "client.{group.path}.{method}" with the method written by `example_method_name`.
std::string example_call_path(const ir::Endpoint& endpoint);

}  // namespace tolvane::emit::documentation
