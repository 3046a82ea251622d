// Path item operations and group paths of operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "openapi/model/path_item.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace tolvane::openapi {
namespace {

// Reads one model record from a YAML fragment, so a test can write a single operation or path item
// without a document around it. Failures are recorded without ending the test, as a function with
// a return value cannot use ASSERT.
template <class R>
R read_yaml(std::string_view text) {
  yaml::Result<yaml::Document> document = yaml::compose(text);
  EXPECT_TRUE(document.ok());
  R record{};
  EXPECT_FALSE(read_record_from_yaml(document->root(), record).failed()) << text;
  return record;
}

TEST(PathItemOperations, FixedMethodOrder) {
  // The fragment lists head before get, so GET coming first shows that the order does not follow
  // the document. The member parameters is not a method and adds no entry.
  const auto item = read_yaml<PathItem>("head: {operationId: h}\nget: {operationId: g}\nparameters: []");
  const auto operations = path_item_operations(item);
  ASSERT_EQ(operations.size(), 2u);
  EXPECT_EQ(operations[0].first, "GET");
  EXPECT_EQ(operations[0].second->operation_id, "g");
  EXPECT_EQ(operations[1].first, "HEAD");
  EXPECT_EQ(path_item_methods(item), (std::vector<std::string_view>{"GET", "HEAD"}));
  EXPECT_TRUE(path_item_operations(read_yaml<PathItem>("parameters: []")).empty());
  EXPECT_TRUE(has_no_operations(read_yaml<PathItem>("parameters: []")));
}

TEST(OperationGroupPath, ExamplesFromIdsTagsAndExtensions) {
  struct Case {
    std::string operation;
    std::string group;
  };
  // An id gives a group when its leading words equal the tag and more words follow: users_list_all
  // with the tag users gives users, while users or users_ alone leaves no method name and gives
  // none. With another tag, as for users_ and pets, the tag becomes the group. Several names in
  // the extension are joined with a slash, and a reserved word such as class gets an underscore.
  const std::vector<Case> cases = {
      {"{operationId: users_list_all, tags: [users]}", "users"},
      {"{operationId: usersList, tags: [users]}", "users"},
      {"{operationId: users, tags: [users]}", ""},
      {"{operationId: listUsers}", ""},
      {"{operationId: user_profile_get, tags: [user-profile]}", "user_profile"},
      {"{operationId: users.list, tags: [Users]}", "users"},
      {"{operationId: x, x-tolvane-sdk-method-name: list, x-tolvane-sdk-group-name: [Admin, _internal users]}",
       "admin/_internal_users"},
      {"{operationId: users_, tags: [users]}", ""},
      {"{operationId: users_, tags: [pets]}", "pets"},
      {"{operationId: .hidden, tags: [pets]}", "_"},
      {"{operationId: .hidden}", "_"},
      {"{}", ""},
      {"{tags: [Pet Store]}", "pet_store"},
      {"{operationId: listUsers, tags: ['', users]}", "users"},
      {"{operationId: getThing, tags: ['  ']}", "_"},
      {"{x-tolvane-sdk-method-name: m, x-tolvane-sdk-group-name: __}", "__"},
      {"{x-tolvane-sdk-method-name: m, x-tolvane-sdk-group-name: class}", "class_"},
      {"{x-tolvane-sdk-method-name: m, x-tolvane-sdk-group-name: Version 2}", "version2"},
      // A blank x-tolvane- group does not fall back to the x-vorn- one; the id and tag decide.
      {"{operationId: a_b_c, tags: [a], x-tolvane-sdk-method-name: m, x-tolvane-sdk-group-name: '  ', "
       "x-vorn-sdk-group-name: users}",
       "a"},
      // A group extension without a method extension is ignored.
      {"{operationId: plain, x-tolvane-sdk-group-name: users}", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(operation_group_path(read_yaml<Operation>(c.operation), "/p", OwnNamingExtensions::Read), c.group)
        << c.operation;
  }
  // Blank entries are skipped and the others trimmed. The segments are returned although no method
  // name is declared; it is operation_group_path that ignores a group without one.
  EXPECT_EQ(sdk_group_segments(read_yaml<Operation>("{x-tolvane-sdk-group-name: [a, ' ', 'b ']}"),
                               OwnNamingExtensions::Read),
            (std::vector<std::string>{"a", "b"}));
}

TEST(OperationGroupPath, OwnNamingExtensionsLeftUnreadGiveTheVornOnes) {
  // The operation carries both spellings with different values, so each result shows which one was
  // read.
  const Operation both = read_yaml<Operation>(
      "{operationId: a_b, tags: [a], x-tolvane-sdk-method-name: m, x-tolvane-sdk-group-name: own, "
      "x-vorn-sdk-method-name: n, x-vorn-sdk-group-name: [Vorn, Group]}");
  EXPECT_EQ(operation_group_path(both, "/p", OwnNamingExtensions::Read), "own");
  // The entries of the list are lowercased and joined with a slash.
  EXPECT_EQ(operation_group_path(both, "/p", OwnNamingExtensions::Unread), "vorn/group");
  EXPECT_EQ(declared_method_name(both, OwnNamingExtensions::Unread), "n");
  // Without the x-vorn- spellings the id and the tag decide.
  const Operation own = read_yaml<Operation>(
      "{operationId: a_b, tags: [a], x-tolvane-sdk-method-name: m, x-tolvane-sdk-group-name: own}");
  // With the own extensions unread, the id a_b begins with the tag a and has a word left, which
  // gives the group a.
  EXPECT_EQ(operation_group_path(own, "/p", OwnNamingExtensions::Unread), "a");
  EXPECT_EQ(declared_method_name(own, OwnNamingExtensions::Unread), std::nullopt);
  EXPECT_EQ(sdk_group_segments(own, OwnNamingExtensions::Unread), std::nullopt);
}

// A method name the generation gives is read like the operation's own extension: only where the operation declares
// none, and not by a reading that leaves the own extensions unread. The operation itself keeps what it declares.
TEST(OperationGroupPath, GivenMethodNamesReadAsOwnExtensions) {
  const Operation bare = read_yaml<Operation>("{operationId: a_b}");
  const Operation declared = read_yaml<Operation>("{operationId: a_b, x-vorn-sdk-method-name: n}");
  // The names are keyed by the address of the operation, so both operations must stay where they
  // are while the map is in use.
  auto given = std::make_shared<GivenMethodNames>();
  given->emplace(&bare, "get_x_2");
  given->emplace(&declared, "get_y_2");
  const OwnNamingExtensions with_given(given);
  EXPECT_EQ(declared_method_name(bare, with_given), "get_x_2");
  // A declared name wins over a given one even in the x-vorn spelling.
  EXPECT_EQ(declared_method_name(declared, with_given), "n");
  EXPECT_EQ(declared_method_name(bare, OwnNamingExtensions::Read), std::nullopt);
  EXPECT_EQ(declared_method_name(bare, OwnNamingExtensions::Unread), std::nullopt);
  EXPECT_FALSE(bare.sdk_method_name.pick());
  // The comparison does not take the given names into account, so code that tests for Read treats
  // this value the same way.
  EXPECT_TRUE(with_given == OwnNamingExtensions::Read);
}

TEST(OperationGroupPath, NamingRules) {
  // The case of the first letter does not matter, but that of a letter inside the name does.
  EXPECT_TRUE(names_match("UserProfile", "userProfile"));
  EXPECT_FALSE(names_match("userProfile", "userprofile"));
  // The apostrophe disappears without leaving an underscore, while the space becomes one.
  EXPECT_EQ(module_segment_name("Don't stop"), "dont_stop");
  EXPECT_EQ(dotted_tag_module_name("Users2"), "users2");
  // A tag without words matches any id, since there is no word that could differ.
  EXPECT_TRUE(head_words_match_tag({}, "anything_at_all"));
}

}  // namespace
}  // namespace tolvane::openapi
