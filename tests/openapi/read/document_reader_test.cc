// The document root read from YAML: absent and null values per field, extension pairs, repeated keys,
// merge keys and the positions of errors.
#include "openapi/read/document_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "read_test_support.h"
#include "support/golden.h"

namespace tolvane::openapi {
namespace {

// Success gives "ok" and a failure gives its message, so one string comparison covers both.
std::string read(std::string_view text, OpenApi& out) {
  return testing::outcome(read_document_from_yaml_text(text, out));
}

TEST(DocumentReader, NullRootGivesEveryFieldItsAbsentValue) {
  // A null in another case, an empty text and a text of comments alone are all a null root, which
  // is no error.
  for (const char* text : {"~", "NULL", "", "# only a comment\n"}) {
    OpenApi doc;
    // The old value must be gone after the read: an absent field is set to its absent value, not
    // left as the caller had it.
    doc.openapi = "stale";
    ASSERT_EQ(read(text, doc), "ok") << text;
    EXPECT_TRUE(doc == OpenApi{}) << text;
    EXPECT_EQ(doc.openapi, "");
    EXPECT_FALSE(doc.security.has_value());
    EXPECT_FALSE(doc.pagination.present());
    EXPECT_FALSE(doc.date_scalars.has_value());
  }
}

TEST(DocumentReader, FieldsKeepWhatTheDocumentWrote) {
  OpenApi doc;
  // Unknown keys, such as `description` and `x-logo` in `info` or `x-other` at the root, are
  // passed over whatever their value. The extension pairs are filled in different ways to show
  // that each side is kept apart.
  ASSERT_EQ(read(R"(openapi: 3.0
info: {title: Pets API, version: 1.0.0, description: skipped, x-logo: {url: u}}
security: []
x-tolvane-pagination: ~
x-vorn-pagination: {cursor: $request.cursor, next_cursor: $response.next}
x-tolvane-sdk-variables: {region: eu, retries: 3}
x-tolvane-base-path: /api
x-vorn-base-path: {path: /v2, paths-include-base-path: true}
x-vorn-idempotency-headers: [{header: Idempotency-Key, name: key}]
x-tolvane-global-headers: [{header: X-Api-Version, name: version}]
tags: [{name: pets, description: d}, ~, {}]
Info: {title: capitalised keys are not keys}
Paths: {/a: {}}
x-other: [1, {a: b}]
)",
                 doc),
            "ok");
  // The plain scalar 3.0 is kept as it is written; going through a number could turn it into "3".
  EXPECT_EQ(doc.openapi, "3.0");
  EXPECT_EQ(doc.info.title, "Pets API");
  EXPECT_EQ(doc.info.version, "1.0.0");
  ASSERT_TRUE(doc.security.has_value());
  EXPECT_TRUE(doc.security->empty());
  // A null extension value counts as not given, so pick() below falls to the other side of the
  // pair.
  EXPECT_FALSE(doc.pagination.tolvane.has_value());
  ASSERT_TRUE(doc.pagination.vorn.has_value());
  EXPECT_EQ(doc.pagination.vorn->cursor, "$request.cursor");
  EXPECT_EQ(doc.pagination.vorn->next_cursor, "$response.next");
  EXPECT_FALSE(doc.pagination.vorn->results.has_value());
  // The addresses are compared because pick() returns a reference to the chosen member itself.
  EXPECT_EQ(&doc.pagination.pick(), &doc.pagination.vorn);
  ASSERT_TRUE(doc.sdk_variables.tolvane.has_value());
  ASSERT_EQ(doc.sdk_variables.tolvane->size(), 2u);
  EXPECT_EQ(doc.sdk_variables.tolvane->entry(0).first, "region");
  EXPECT_EQ(doc.sdk_variables.tolvane->entry(0).second, json::Value::text("eu"));
  EXPECT_EQ(doc.sdk_variables.tolvane->entry(1).first, "retries");
  // Values in a free-form map keep their YAML type: plain `3` is an integer here, while `openapi`
  // read its plain 3.0 as text.
  EXPECT_EQ(doc.sdk_variables.tolvane->entry(1).second, json::Value::unsigned_integer(3));
  ASSERT_TRUE(doc.base_path.tolvane.has_value());
  // The variant's first alternative is the plain string form and its second the object form;
  // std::get throws if the reader chose the other one.
  EXPECT_EQ(std::get<0>(*doc.base_path.tolvane), "/api");
  ASSERT_TRUE(doc.base_path.vorn.has_value());
  const BasePathObject& object = std::get<1>(*doc.base_path.vorn);
  EXPECT_EQ(object.path, "/v2");
  EXPECT_TRUE(object.paths_include_base_path);
  EXPECT_FALSE(object.parameters.has_value());
  ASSERT_TRUE(doc.idempotency_headers.vorn.has_value());
  EXPECT_TRUE(doc.idempotency_headers.vorn->is_array());
  ASSERT_TRUE(doc.global_headers.tolvane.has_value());
  ASSERT_EQ(doc.global_headers.tolvane->size(), 1u);
  EXPECT_EQ((*doc.global_headers.tolvane)[0].header, "X-Api-Version");
  // A null tag is not dropped: it reads like `{}`, as a tag with an empty name, so the positions
  // in the list hold.
  ASSERT_EQ(doc.tags.size(), 3u);
  EXPECT_EQ(doc.tags[0].name, "pets");
  EXPECT_EQ(doc.tags[1].name, "");
  // Field names are case-sensitive, so `Paths` is just an unknown key.
  EXPECT_TRUE(doc.paths.empty());
}

TEST(DocumentReader, NullAndAbsentCollections) {
  OpenApi doc;
  // A key with no value, `~` and `null` in mixed case all leave the field at its default. This
  // holds for records, maps, sequences and optional fields, but not for strings, where null is an
  // error as the table of errors shows.
  ASSERT_EQ(read("info:\npaths: null\nwebhooks: ~\nservers:\ntags: Null\ncomponents: ~\nsecurity: ~\n"
                 "x-tolvane-global-headers: ~\nx-tolvane-sdk-variables: nULL\n",
                 doc),
            "ok");
  EXPECT_TRUE(doc == OpenApi{});
}

TEST(DocumentReader, PathsSkipExtensionKeysAndWebhooksDoNot) {
  OpenApi doc;
  // The prefix `x-` is matched in lower case only, so `X-b` stays a path. The value 5 under
  // `x-internal` would be an error for a path, which shows that it is skipped before its type
  // matters. A null entry counts as an empty one.
  ASSERT_EQ(read("paths:\n  /a: {}\n  x-internal: 5\n  X-b: ~\n  /c: {}\nwebhooks:\n  x-hook: {}\n  new-pet: ~\n", doc),
            "ok");
  ASSERT_EQ(doc.paths.size(), 3u);
  EXPECT_EQ(doc.paths.entry(0).first, "/a");
  EXPECT_EQ(doc.paths.entry(1).first, "X-b");
  EXPECT_EQ(doc.paths.entry(2).first, "/c");
  ASSERT_EQ(doc.webhooks.size(), 2u);
  EXPECT_EQ(doc.webhooks.entry(0).first, "x-hook");
}

TEST(DocumentReader, MergeKeysComeAfterOwnKeysWhichWin) {
  OpenApi doc;
  // The merge key stands before `info`, yet the stated title wins, so precedence does not follow
  // the order of lines. `openapi` has no stated value and comes from the merged mapping.
  ASSERT_EQ(read("base: &base\n  openapi: 3.1.0\n  info: {title: Merged}\n"
                 "<<: *base\ninfo: {title: Stated}\n",
                 doc),
            "ok");
  EXPECT_EQ(doc.info.title, "Stated");
  EXPECT_EQ(doc.openapi, "3.1.0");
  // Merged mappings apply inside records too, and the first merged mapping wins over later ones.
  ASSERT_EQ(read("a: &a {title: A, version: '1'}\nb: &b {title: B}\ninfo:\n  <<: [*b, *a]\n", doc), "ok");
  // `b` is listed first and gives the title, so `a` can only add the version that `b` lacks.
  EXPECT_EQ(doc.info.title, "B");
  EXPECT_EQ(doc.info.version, "1");
}

TEST(DocumentReader, AliasReadsAsItsAnchoredNode) {
  OpenApi doc;
  // The anchor is on a node read as a record, and the alias is in a free-form map. The alias is
  // read afresh for the type wanted at its own place, here a JSON object.
  ASSERT_EQ(read("info: &i {title: T}\nx-tolvane-sdk-variables:\n  copy: *i\n", doc), "ok");
  const json::Value& copy = doc.sdk_variables.tolvane->entry(0).second;
  ASSERT_TRUE(copy.is_object());
  EXPECT_EQ(*copy.as_object().get("title"), json::Value::text("T"));
}

TEST(DocumentReader, ErrorsNameTheProblemAndWhereItIs) {
  // Positions count from 1 and point at the start of the offending value: in `openapi: ~` the name
  // takes seven columns, the colon and the space two more, so the null is at column 10. A quoted
  // 'null' is a string and gets no null treatment. A null global header reads as an empty record,
  // which then fails on its first required field.
  struct Case {
    const char* yaml;
    const char* error;
  } cases[] = {
      {"openapi: ~", "invalid type: null, expected a string at line 1 column 10"},
      {"openapi: [3]", "expected string scalar at line 1 column 10"},
      {"info: [a, b]", "expected mapping start at line 1 column 7"},
      {"info: word", "expected mapping start at line 1 column 7"},
      {"info:\n  title: ~", "invalid type: null, expected a string at line 2 column 10"},
      {"tags: {name: x}", "expected sequence start at line 1 column 7"},
      {"tags: 'null'", "expected sequence start at line 1 column 7"},
      {"tags: [word]", "expected mapping start at line 1 column 8"},
      {"paths: 5", "expected mapping start at line 1 column 8"},
      {"webhooks: [a]", "expected mapping start at line 1 column 11"},
      {"x-tolvane-global-headers: [~]", "missing field `header` at line 1 column 28"},
      {"x-tolvane-base-path: 5", "data did not match any variant of untagged enum BasePath at line 1 column 22"},
      {"x-tolvane-pagination: true", "expected mapping start at line 1 column 23"},
      {"security: [{api_key: {}}]", "expected sequence start at line 1 column 22"},
      {"components: {schemas: {A: {type: 5}}}",
       "data did not match any variant of untagged enum TypeField at line 1 column 34"},
      {"components: {schemas: {A: [string]}}", "expected mapping start at line 1 column 27"},
  };
  for (const Case& c : cases) {
    OpenApi doc;
    EXPECT_EQ(read(c.yaml, doc), c.error) << c.yaml;
  }
}

TEST(DocumentReader, RepeatedKeysAreRefusedAlsoInsideSkippedValues) {
  struct Case {
    const char* yaml;
    const char* error;
  } cases[] = {
      {"tags: []\ntags: []", "duplicate mapping key: tags"},
      {"tags: []\n\"tags\": []", "duplicate mapping key: tags"},
      {"x-skipped:\n  a: 1\n  a: 2", "duplicate mapping key: a"},
      {"paths:\n  200: {}\n  \"200\": {}", "duplicate mapping key: 200"},
      {"tags: []\n!!str tags: []", "duplicate field `tags` at line 2 column 1"},
  };
  for (const Case& c : cases) {
    OpenApi doc;
    std::string got = read(c.yaml, doc);
    // Only the start is compared, which lets a message carry a position after the expected text.
    // substr stops at the end of a shorter string, so that gives a plain mismatch.
    EXPECT_EQ(got.substr(0, std::string_view(c.error).size()), c.error) << c.yaml;
  }
}

TEST(DocumentReader, SecurityRequirementsKeepOrderAndNullScopesAreEmpty) {
  OpenApi doc;
  // An empty requirement is kept as an entry of its own, so the list has two. Null scopes give an
  // empty list, unlike in JSON text, where they are an error.
  ASSERT_EQ(read("security:\n  - {oauth: [read, write], key: ~}\n  - {}\n", doc), "ok");
  ASSERT_EQ(doc.security->size(), 2u);
  const SecurityRequirement& first = (*doc.security)[0];
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first.entry(0).first, "oauth");
  EXPECT_EQ(first.entry(0).second, (std::vector<std::string>{"read", "write"}));
  EXPECT_TRUE(first.entry(1).second.empty());
}

TEST(DocumentReader, DeepOrHugeInputIsRefusedCleanly) {
  // Two hundred open brackets must end in an error returned to the caller, not in a stack used up
  // by recursion.
  std::string deep(200, '[');
  OpenApi doc;
  std::string got = read("x-skipped: " + deep, doc);
  EXPECT_NE(got, "ok");
  // Each later line is a list of ten aliases to the line before. `a` holds 10 scalars, `b` stands
  // for 100, and `j`, the tenth, for 10 to the power of 10, so a small text must be refused before
  // it is expanded in full.
  std::string laughs = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
  for (char c = 'b'; c <= 'j'; ++c) {
    laughs += std::string(1, c) + ": &" + c + " [";
    // The character before `c` names the previous anchor; the first alias goes without a comma.
    for (int i = 0; i < 10; ++i) laughs += std::string(i ? ", *" : "*") + static_cast<char>(c - 1);
    laughs += "]\n";
  }
  EXPECT_NE(read(laughs, doc), "ok");
}

}  // namespace
}  // namespace tolvane::openapi

namespace tolvane::openapi {
namespace {

TEST(DocumentReader, BundledExampleReads) {
  const std::string text = tolvane::testing::source_file("examples/petstore.yaml");
  // An empty text would read as "ok", being a null root, so a file that could not be loaded is
  // caught here first.
  ASSERT_FALSE(text.empty());
  OpenApi doc;
  ASSERT_EQ(read(text, doc), "ok");
  EXPECT_EQ(doc.openapi, "3.0.3");
  EXPECT_EQ(doc.info.title, "Pet Shop");
  EXPECT_FALSE(doc.paths.empty());
  EXPECT_FALSE(doc.components.schemas.empty());
}

}  // namespace
}  // namespace tolvane::openapi
