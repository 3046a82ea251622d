// Call paths of documentation code.
#include "emit/documentation/call_path.h"

#include "ir/api/call_path.h"
#include "ir/api/endpoint.h"
#include "naming/identifiers.h"

namespace tolvane::emit::documentation {

std::string without_trailing_underscores(std::string name) {
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

std::string example_method_name(const std::string& method_name) {
  const std::string name = without_trailing_underscores(method_name);
  return name.empty() || naming::is_python_keyword(name) ? method_name : name;
}

std::string example_call_path(const ir::Endpoint& endpoint) {
  return "client." + ir::method_call_path(endpoint.group_path, example_method_name(endpoint.method_name));
}

}  // namespace tolvane::emit::documentation
