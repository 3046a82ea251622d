// Dotted paths of sub-clients and methods, at the root and nested.
#include "ir/api/call_path.h"

#include <gtest/gtest.h>

namespace tolvane::ir {
namespace {

TEST(CallPath, RootAndNestedGroups) {
  EXPECT_EQ(dotted_group_path(""), "");
  EXPECT_EQ(dotted_group_path("admin/users"), "admin.users");
  EXPECT_EQ(method_call_path("", "list"), "list");
  EXPECT_EQ(method_call_path("users", "list"), "users.list");
  EXPECT_EQ(method_call_path("admin/users", "delete_"), "admin.users.delete_");
}

}  // namespace
}  // namespace tolvane::ir
