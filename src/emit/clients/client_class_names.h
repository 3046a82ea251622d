// The class names of a sub-client's client module, shared by the modules that import or create them.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::emit::clients {

// "{P}Client", or "Async{P}Client" when asynchronous, with P the words of the path's last segment.
std::string sub_client_class_name(std::string_view path, bool is_async);

// "Raw{P}Client", or "AsyncRaw{P}Client" when asynchronous: the raw client of the same package.
std::string raw_sub_client_class_name(std::string_view path, bool is_async);

// The two class names of the path in the order of their lower-case forms, as a type-checking import lists them:
// AsyncUsersClient before UsersClient, but AccountsClient before AsyncAccountsClient.
std::pair<std::string, std::string> sub_client_class_names_in_import_order(std::string_view path);

// The class names of a client module's children (their paths, each ending with the child's attribute) that the
// module imports under another name: those of `own` (the module's own two classes), and with `siblings` those that
// two children both export (tags "Messages" and "Async Messages" both give an AsyncMessagesClient).
std::set<std::string> child_classes_imported_apart(const std::vector<std::string>& children,
                                                   const std::vector<std::string>& own, bool siblings);

// What a child's class is imported as ("Name", or "Name as {attr}_client_Name" when imported apart), and the name
// the module then reads it by.
std::string child_class_import(std::string_view attr, const std::string& class_name,
                               const std::set<std::string>& apart);
std::string child_class_local_name(std::string_view attr, const std::string& class_name,
                                   const std::set<std::string>& apart);

}  // namespace tolvane::emit::clients
