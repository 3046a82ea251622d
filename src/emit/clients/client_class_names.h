// The class names of a sub-client's client module, shared by the modules that import or create them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tolvane::emit::clients {

// "{P}Client", or "Async{P}Client" when asynchronous, with P the words of the path's last segment.
std::string sub_client_class_name(std::string_view path, bool is_async);

// "Raw{P}Client", or "AsyncRaw{P}Client" when asynchronous: the raw client of the same package.
std::string raw_sub_client_class_name(std::string_view path, bool is_async);

// The two class names of the path in the order of their lower-case forms, as a type-checking import lists them:
// AsyncUsersClient before UsersClient, but AccountsClient before AsyncAccountsClient.
std::pair<std::string, std::string> sub_client_class_names_in_import_order(std::string_view path);

}  // namespace tolvane::emit::clients
