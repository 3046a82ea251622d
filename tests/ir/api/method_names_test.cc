// Method names and name stems on the edge cases of their rules.
#include "ir/api/method_names.h"

#include <gtest/gtest.h>

#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

// The operation is written as the YAML of a GET operation under `path`.
std::pair<std::string, std::string> names(std::string_view operation, std::string_view path = "/things") {
  // The path goes into a single-quoted YAML key, so it must hold no single quote. The operation
  // follows on the same line and has to be a flow mapping such as "{}".
  const openapi::OpenApi document = testing::document("openapi: 3.0.0\npaths:\n  '" + std::string(path) +
                                                      "':\n    get: " + std::string(operation) + "\n");
  const openapi::Operation& op = *document.paths.entry(0).second.get;
  const openapi::OwnNamingExtensions own = openapi::OwnNamingExtensions::Read;
  // Both functions get the same operation, verb and path, so each pair shows where the two rules
  // part. The strings are returned by value because the operation dies with the local document.
  return {operation_method_name(op, "GET", path, own), operation_name_stem(op, "GET", path, own)};
}

TEST(OperationMethodName, EachStepOnItsEdges) {
  struct Case {
    const char* operation;
    const char* method_name;
    const char* stem;
  };
  // The tag "users" is dropped from the method name of 'users:list' but stays in those of
  // 'users.list.all' and usersInfo, while the stem keeps it in all three. With the groups [admin,
  // users] the stem takes only the last one. A blank id gives the method name "_", yet its stem
  // falls back to the verb and path.
  const Case cases[] = {
      // A blank x-tolvane- method name hides x-vorn-; the id decides.
      {"{operationId: listUsers, x-tolvane-sdk-method-name: ' ', x-vorn-sdk-method-name: other}", "list_users",
       "ListUsers"},
      {"{x-tolvane-sdk-method-name: class}", "class_", "Class"},
      {"{x-tolvane-sdk-method-name: list, x-tolvane-sdk-group-name: [admin, users]}", "list", "ListUsers"},
      {"{operationId: '  ', summary: Named}", "_", "GetThings"},
      {"{operationId: 'users/{id}'}", "id", "Users_id_"},
      {"{operationId: 'users/{id}/list'}", "users_id_list", "Users_id_List"},
      {"{operationId: get_item_2}", "get_item_2", "GetItem2"},
      {"{operationId: 'users.list.all', tags: [users]}", "users_list_all", "UsersListAll"},
      {"{operationId: .list}", "list", "List"},
      {"{operationId: usersInfo, tags: [users]}", "users_info", "UsersInfo"},
      {"{operationId: 'users:list', tags: [users]}", "list", "UsersList"},
      {"{operationId: listUsers, tags: [users]}", "list_users", "ListUsers"},
      {"{summary: A B C}", "a_bc", "GetThings"},
      {"{summary: Get A B C}", "get_abc", "GetThings"},
      {"{}", "get_things", "GetThings"},
  };
  for (const Case& c : cases) {
    const auto [method_name, stem] = names(c.operation);
    EXPECT_EQ(method_name, c.method_name) << c.operation;
    EXPECT_EQ(stem, c.stem) << c.operation;
  }
  // The root path has no segment to add, so the verb alone is left.
  EXPECT_EQ(names("{}", "/").first, "get");
  EXPECT_EQ(names("{}", "/").second, "Get");
}

}  // namespace
}  // namespace tolvane::ir
