// Tests of mapping keys and merge keys: key identity and the effective entries of a mapping.
#include "yaml/merge.h"

#include <gtest/gtest.h>

#include <string>

#include "yaml/compose.h"

namespace tolvane::yaml {
namespace {

// The effective entries of a mapping as "key=value" texts (scalar values only), joined by blanks.
std::string effective(Node mapping) {
  std::string out;
  for (Entry entry : effective_entries(mapping)) {
    if (!out.empty()) out += " ";
    out += std::string(entry.key.text()) + "=" + (entry.value.is_scalar() ? std::string(entry.value.text()) : "*");
  }
  return out;
}

Document compose_ok(const std::string& text) {
  Result<Document> result = compose(text);
  EXPECT_TRUE(result.ok()) << describe(result.error());
  if (!result.ok()) return std::move(compose("failed: yes")).value();
  return std::move(result).value();
}

TEST(YamlMerge, OwnKeysComeFirstAndWin) {
  const std::pair<const char*, const char*> cases[] = {
      // No merge key: the mapping as written.
      {"m: {a: 1, b: 2}", "a=1 b=2"},
      // The merged entries follow the own ones wherever the merge key stands; own keys win.
      {"base: &b {info: merged, x: 1}\nm:\n  <<: *b\n  info: own\n", "info=own x=1"},
      {"base: &b {info: merged, x: 1}\nm:\n  info: own\n  <<: *b\n", "info=own x=1"},
      // Several merged mappings: the first one listed wins over later ones.
      {"p: &p {a: p, b: p}\nq: &q {b: q, c: q}\nm: {<<: [*p, *q], d: own}", "d=own a=p b=p c=q"},
      {"p: &p {a: p, b: p}\nq: &q {b: q, c: q}\nm: {<<: [*q, *p]}", "b=q c=q a=p"},
      // A merged mapping's own merges apply first (its own keys still beat what it merges).
      {"r: &r {a: r, z: r}\np: &p {<<: *r, a: p}\nm: {<<: *p}", "a=p z=r"},
      // Only a plain untagged << or a !!merge << merges; a quoted "<<" is an ordinary key.
      {"m: {\"<<\": {a: 1}, b: 2}", "<<=* b=2"},
      {"m: {!!merge <<: {a: 1}, b: 2}", "b=2 a=1"},
      // Merged keys compare as keys do: plain 1 and quoted '1' are the same key.
      {"m: {'1': own, <<: {1: merged, 2: merged}}", "1=own 2=merged"},
      // An empty merged mapping adds nothing.
      {"m: {<<: {}}", ""},
      {"m: {<<: []}", ""},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    Document document = compose_ok(text);
    Node root = document.root();
    Node m = root.value(root.size() - 1);
    EXPECT_EQ(effective(m), expected);
  }
}

TEST(YamlMerge, MergedValuesAreTheAnchoredNodes) {
  Document document = compose_ok("base: &b {schema: {type: string}}\nm: {<<: *b}\n");
  Node base = document.root().value(0);
  EntryList entries = effective_entries(document.root().value(1));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(same_node(entries[0].value, base.value(0)));
  EXPECT_TRUE(document.root().value(1).has_merge());
  EXPECT_FALSE(base.has_merge());
}

TEST(YamlMerge, EffectiveEntriesOfOtherNodesAreEmpty) {
  Document document = compose_ok("[a, b]");
  EXPECT_TRUE(effective_entries(document.root()).empty());
  EXPECT_TRUE(effective_entries(document.root().item(0)).empty());
  EXPECT_TRUE(effective_entries(Node()).empty());
}

TEST(YamlKeys, SameKeyComparesTextTagAndStructure) {
  Document document = compose_ok(
      "- [a, 'a', \"a\", !!str a, ! a, b]\n"
      "- [[a, b], ['a', b], [b, a], {a: b}, {'a': b}, {a: c}]\n");
  Node scalars = document.root().item(0);
  EXPECT_TRUE(same_key(scalars.item(0), scalars.item(1)));
  EXPECT_TRUE(same_key(scalars.item(0), scalars.item(2)));
  EXPECT_FALSE(same_key(scalars.item(0), scalars.item(3)));
  EXPECT_FALSE(same_key(scalars.item(0), scalars.item(4)));
  EXPECT_FALSE(same_key(scalars.item(3), scalars.item(4)));
  EXPECT_FALSE(same_key(scalars.item(0), scalars.item(5)));
  Node collections = document.root().item(1);
  EXPECT_TRUE(same_key(collections.item(0), collections.item(1)));
  EXPECT_FALSE(same_key(collections.item(0), collections.item(2)));
  EXPECT_TRUE(same_key(collections.item(3), collections.item(4)));
  EXPECT_FALSE(same_key(collections.item(3), collections.item(5)));
  EXPECT_FALSE(same_key(collections.item(0), collections.item(3)));
  EXPECT_TRUE(same_key(scalars.item(0), compose_ok("|-\n  a\n").root()));
  for (std::size_t i = 0; i + 1 < 6; ++i) {
    if (same_key(scalars.item(i), scalars.item(i + 1))) {
      EXPECT_EQ(key_hash(scalars.item(i)), key_hash(scalars.item(i + 1)));
    }
  }
  EXPECT_EQ(key_hash(collections.item(0)), key_hash(collections.item(1)));
}

}  // namespace
}  // namespace tolvane::yaml
