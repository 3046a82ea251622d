// The sub-client tree, its namespace-only paths and the reference order.
#include "emit/clients/client_tree.h"

#include <gtest/gtest.h>

namespace tolvane::emit::clients {
namespace {

using Paths = std::vector<std::string>;

TEST(ClientTree, WorkedExample) {
  const Paths paths = {"b", "a", "a/x", "b/y", "c/z"};
  const ClientTree tree = build_client_tree(paths);
  EXPECT_EQ(tree, (ClientTree{{"", {"b", "a", "c"}}, {"a", {"a/x"}}, {"b", {"b/y"}}, {"c", {"c/z"}}}));
  EXPECT_EQ(namespace_only_paths(tree, paths), Paths{"c"});
  EXPECT_EQ(reference_order(paths), (Paths{"b", "a", "a/x", "b/y", "c/z"}));
  EXPECT_EQ(children_of(tree, "a"), Paths{"a/x"});
  EXPECT_EQ(children_of(tree, "a/x"), Paths{});
  EXPECT_EQ(children_of(tree, "nowhere"), Paths{});
}

TEST(ClientTree, EdgeCases) {
  EXPECT_EQ(build_client_tree(Paths{}), ClientTree{});
  EXPECT_EQ(reference_order(Paths{}), Paths{});

  // A child first: a is placed where the walk over a/b reached it.
  const Paths child_first = {"q", "a/b", "a"};
  EXPECT_EQ(build_client_tree(child_first), (ClientTree{{"", {"q", "a"}}, {"a", {"a/b"}}}));
  EXPECT_EQ(namespace_only_paths(build_client_tree(child_first), child_first), Paths{});

  // A shared intermediate path is listed once, after the sub-clients; intermediates in byte order.
  const Paths shared = {"n/p", "x/p", "top", "x/q", "m/r"};
  const ClientTree tree = build_client_tree(shared);
  EXPECT_EQ(children_of(tree, ""), (Paths{"top", "m", "n", "x"}));
  EXPECT_EQ(children_of(tree, "x"), (Paths{"x/p", "x/q"}));
  EXPECT_EQ(namespace_only_paths(tree, shared), (Paths{"m", "n", "x"}));
  EXPECT_EQ(reference_order(shared), (Paths{"top", "m/r", "n/p", "x/p", "x/q"}));

  // A repeated path is listed once.
  EXPECT_EQ(build_client_tree(Paths{"a", "a"}), (ClientTree{{"", {"a"}}}));
}

TEST(ClientTree, LastSegment) {
  EXPECT_EQ(last_segment("a/b/c"), "c");
  EXPECT_EQ(last_segment("a"), "a");
}

}  // namespace
}  // namespace tolvane::emit::clients
