// The sub-client group of an operation and the error class names of response statuses.
#include "ir/operation_group_path.h"

#include <gtest/gtest.h>

#include "ir/status_codes.h"

namespace tolvane::ir {
namespace {

// Leaves the explicit SDK names unset, so the group can come just from the id and the tags.
openapi::Operation operation(std::optional<std::string> id, std::vector<std::string> tags) {
  openapi::Operation op;
  op.operation_id = std::move(id);
  op.tags = std::move(tags);
  return op;
}

TEST(OperationGroupPath, FromOperationIdAndFirstTag) {
  struct Case {
    std::optional<std::string> id;
    std::vector<std::string> tags;
    const char* group;
  };
  // An empty first tag is skipped, so `users` after it counts, but a blank one is taken and gives
  // `_`. An id that is just the tag, with or without a trailing underscore, yields no group:
  // `users_` gives none under `users` yet `pets` under `pets`.
  const Case cases[] = {
      {"users_list_all", {"users"}, "users"},
      {"usersList", {"users"}, "users"},
      {"users", {"users"}, ""},
      {"listUsers", {}, ""},
      {"user_profile_get", {"user-profile"}, "user_profile"},
      {"users.list", {"Users"}, "users"},
      {"users_", {"users"}, ""},
      {"users_", {"pets"}, "pets"},
      {".hidden", {"pets"}, "_"},
      {".hidden", {}, "_"},
      {std::nullopt, {}, ""},
      {std::nullopt, {"Pet Store"}, "pet_store"},
      {"listUsers", {"", "users"}, "users"},
      {"create", {" "}, "_"},
      {"x", {"'"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(operation_group_path(operation(c.id, c.tags), "/p"), c.group) << c.id.value_or("<none>");
  }
}

TEST(OperationGroupPath, ExplicitGroupNeedsAMethodName) {
  openapi::Operation op = operation("listUsers", {"users"});
  op.sdk_group_name.tolvane = openapi::SdkGroupName(std::vector<std::string>{"Admin", "_internal users"});
  // No method name is set yet, so the explicit group is passed over for the one from id and tag.
  EXPECT_EQ(operation_group_path(op, "/p"), "users");
  op.sdk_method_name.tolvane = "list";
  // Each list entry becomes one path part, joined by a slash; the leading underscore of `_internal
  // users` is kept.
  EXPECT_EQ(operation_group_path(op, "/p"), "admin/_internal_users");
  op.sdk_group_name.tolvane = openapi::SdkGroupName(std::string("  "));
  op.sdk_group_name.vorn = openapi::SdkGroupName(std::string("pets"));
  // A blank group falls back to id and tag; the `vorn` group, which has no method name beside it,
  // is not taken either.
  EXPECT_EQ(operation_group_path(op, "/p"), "users");
}

TEST(StatusCodes, KeysAndErrorClassNames) {
  EXPECT_EQ(parse_status_code("404"), 404);
  EXPECT_EQ(parse_status_code(" 404"), 404);
  EXPECT_EQ(parse_status_code("404 Not Found"), 404);
  EXPECT_EQ(parse_status_code("+201"), 201);
  // Reading stops at the first character that is no digit, so `4XX` is 4 and not a range.
  EXPECT_EQ(parse_status_code("4XX"), 4);
  EXPECT_EQ(parse_status_code("0065535"), 65535);
  // The limit is on the value, not on the length: the seven digits of `0065535` pass, one more
  // than 65535 does not.
  EXPECT_EQ(parse_status_code("65536"), std::nullopt);
  EXPECT_EQ(parse_status_code("default"), std::nullopt);
  EXPECT_EQ(parse_status_code(""), std::nullopt);
  EXPECT_EQ(parse_status_code("-404"), std::nullopt);
  EXPECT_EQ(status_error_class_name(404), "NotFoundError");
  EXPECT_EQ(status_error_class_name(500), "InternalServerError");
  EXPECT_EQ(status_error_class_name(428), "PreconditionError");
  EXPECT_EQ(status_error_class_name(419), std::nullopt);
  EXPECT_EQ(status_error_class_name(200), std::nullopt);
}

}  // namespace
}  // namespace tolvane::ir
