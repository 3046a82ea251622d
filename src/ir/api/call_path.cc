// Dotted paths of sub-clients and methods.
#include "ir/api/call_path.h"

#include <algorithm>

namespace tolvane::ir {

std::string dotted_group_path(std::string_view group_path) {
  std::string dotted(group_path);
  std::ranges::replace(dotted, '/', '.');
  return dotted;
}

std::string method_call_path(std::string_view group_path, std::string_view method_name) {
  // The join below puts a dot after the group even when it is empty, which would turn a root
  // method into ".list".
  if (group_path.empty()) return std::string(method_name);
  return dotted_group_path(group_path) + "." + std::string(method_name);
}

}  // namespace tolvane::ir
