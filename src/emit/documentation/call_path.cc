// Call paths of documentation code.
#include "emit/documentation/call_path.h"

#include <algorithm>

#include "ir/api/call_path.h"
#include "ir/api/endpoint.h"
#include "naming/identifiers.h"

namespace tolvane::emit::documentation {

namespace {

// Whether the method took its trailing underscore since its class body reads the name without it.
bool escaped_for_class_read(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  // Matches on both the group path and the method's final name, so an equally named method in
  // another group doesn't count, and neither does a rename without `hidden_read`.
  return std::ranges::any_of(api.renamed_methods, [&](const ir::RenamedMethod& renamed) {
    return renamed.hidden_read && renamed.group_path == endpoint.group_path &&
           renamed.method_name == endpoint.method_name;
  });
}

}  // namespace

// The empty check ends the loop for a name made only of underscores: "list_" gives "list", while
// "_" gives "".
std::string without_trailing_underscores(std::string name) {
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

std::string example_method_name(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  const std::string name = without_trailing_underscores(endpoint.method_name);
  // "_" strips to nothing and is kept whole, "import_" is kept because `import` is a keyword, and
  // "list_" becomes "list" unless it was escaped for a class read.
  return name.empty() || naming::is_python_keyword(name) || escaped_for_class_read(api, endpoint)
             ? endpoint.method_name
             : name;
}

std::string heading_method_name(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  // No keyword check here, since a heading is not parsed as Python: "import_" is headed "import"
  // although the examples call `import_`.
  return escaped_for_class_read(api, endpoint) ? endpoint.method_name
                                               : without_trailing_underscores(endpoint.method_name);
}

std::string example_call_path(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  return "client." + ir::method_call_path(endpoint.group_path, example_method_name(api, endpoint));
}

}  // namespace tolvane::emit::documentation
