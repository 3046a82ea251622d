// How Python code reaches a sub-client or a method from the client: the "/"-joined group path written with dots.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::ir {

// "admin/users" becomes "admin.users"; the root's empty path stays empty.
std::string dotted_group_path(std::string_view group_path);

// "admin.users.list", or "list" for a method of the root client.
std::string method_call_path(std::string_view group_path, std::string_view method_name);

}  // namespace tolvane::ir
