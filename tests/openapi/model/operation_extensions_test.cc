// Reading the operation extensions: SDK method names, pagination contracts, streaming and SDK group names;
// and the settling of declared pagination against the root contract.
#include <gtest/gtest.h>

#include "openapi/model/pagination_settling.h"
#include "openapi/model/read_test_support.h"
#include "openapi/read/document_reader.h"

namespace tolvane::openapi {
namespace {

using model_testing::expect_reads;

// This builds the message for a value of the wrong type; the caller supplies the type and, for
// scalars, the value. An empty sequence is of the right type but the wrong length, so its row
// spells out a different message.
std::string method_name_error(const std::string& found) {
  return "error: invalid type: " + found + ", expected a method name: a string, or a sequence of strings";
}

TEST(MethodNameReader, TextOrSequenceOfTexts) {
  // Each row holds the YAML, the member to look at and its expected JSON, or no member and the
  // expected error. A sequence is joined with commas, so [create, user] reads as "create,user" and
  // an empty item leaves two commas side by side. Inside a sequence `true` and 4 are taken as
  // text, though alone they are refused. Infinities and NaN count as text and are normalised:
  // -.Inf gives "-.inf" and +.NaN gives ".nan".
  expect_reads<Operation>({
      {"x-tolvane-sdk-method-name: create", "sdk_method_name_tolvane", R"("create")"},
      {"x-tolvane-sdk-method-name: ' create '", "sdk_method_name_tolvane", R"(" create ")"},
      {"x-tolvane-sdk-method-name: [create, user]", "sdk_method_name_tolvane", R"("create,user")"},
      {"x-tolvane-sdk-method-name: [create]", "sdk_method_name_tolvane", R"("create")"},
      {"x-tolvane-sdk-method-name: [a, '', b]", "sdk_method_name_tolvane", R"("a,,b")"},
      {"x-tolvane-sdk-method-name: [true, 4, 2]", "sdk_method_name_tolvane", R"("true,4,2")"},
      {"x-tolvane-sdk-method-name: ~", "sdk_method_name_tolvane", "null"},
      {"x-tolvane-sdk-method-name:", "sdk_method_name_tolvane", "null"},
      {"x-tolvane-sdk-method-name: null", "sdk_method_name_tolvane", "null"},
      {"x-tolvane-sdk-method-name: 'null'", "sdk_method_name_tolvane", R"("null")"},
      {"x-tolvane-sdk-method-name: ''", "sdk_method_name_tolvane", R"("")"},
      {"x-tolvane-sdk-method-name: 'true'", "sdk_method_name_tolvane", R"("true")"},
      {"x-tolvane-sdk-method-name: yes", "sdk_method_name_tolvane", R"("yes")"},
      {"x-tolvane-sdk-method-name: .inf", "sdk_method_name_tolvane", R"(".inf")"},
      {"x-tolvane-sdk-method-name: -.Inf", "sdk_method_name_tolvane", R"("-.inf")"},
      {"x-tolvane-sdk-method-name: +.NaN", "sdk_method_name_tolvane", R"(".nan")"},
      {"x-vorn-sdk-method-name: list\nx-tolvane-sdk-method-name: all", "sdk_method_name_vorn", R"("list")"},
      {"x-tolvane-sdk-method-name: true", "", method_name_error("boolean `true`")},
      {"x-tolvane-sdk-method-name: 42", "", method_name_error("integer `42`")},
      {"x-tolvane-sdk-method-name: -3", "", method_name_error("integer `-3`")},
      {"x-tolvane-sdk-method-name: 1.5", "", method_name_error("floating point `1.5`")},
      {"x-tolvane-sdk-method-name: {}", "", method_name_error("map")},
      {"x-tolvane-sdk-method-name: {a: b}", "", method_name_error("map")},
      {"x-tolvane-sdk-method-name: []", "",
       "error: invalid length 0, expected a method name: a string, or a sequence of strings"},
      {"x-tolvane-sdk-method-name: [a, ~]", "", "error:*"},
      {"x-tolvane-sdk-method-name: [a, [b]]", "", "error:*"},
  });
}

// The text starts with its comma because error() puts it directly behind the type that was found.
constexpr const char* kPaginationExpecting =
    ", expected a pagination contract, or a boolean taking the document's root contract";

TEST(DeclaredPaginationReader, ContractFlagOrNothing) {
  // An empty mapping is still a contract, with all four members null. That differs from a plain
  // null, which means nothing was declared, and settling treats the two differently.
  constexpr const char* kEmptyContract = R"({"cursor":null,"next_cursor":null,"results":null,"offset":null})";
  auto error = [](const std::string& found) { return "error: invalid type: " + found + kPaginationExpecting; };
  // Scalars inside a contract become text, so offset 0 reads as "0" and cursor true as "true",
  // while a list or mapping there is refused. Keys must match exactly: Cursor, next-cursor and
  // page are passed over without an error, leaving an empty contract. Only unquoted booleans are
  // flags. 1e999 overflows to infinity, which the message then calls a string. The two spellings
  // fill separate members and neither hides the other at this stage.
  expect_reads<Operation>({
      {"x-vorn-pagination: true", "pagination_vorn", "true"},
      {"x-vorn-pagination: FALSE", "pagination_vorn", "false"},
      {"x-vorn-pagination: ~", "pagination_vorn", "null"},
      {"x-vorn-pagination: null", "pagination_vorn", "null"},
      {"x-vorn-pagination: NULL", "pagination_vorn", "null"},
      {"x-vorn-pagination:", "pagination_vorn", "null"},
      {"x-vorn-pagination: {}", "pagination_vorn", kEmptyContract},
      {"x-vorn-pagination: {cursor: ~, offset: 0, results: data}", "pagination_vorn",
       R"({"cursor":null,"next_cursor":null,"results":"data","offset":"0"})"},
      {"x-vorn-pagination: {cursor: true, next_cursor: ''}", "pagination_vorn",
       R"({"cursor":"true","next_cursor":"","results":null,"offset":null})"},
      {"x-vorn-pagination: {Cursor: a, next-cursor: b, page: c, x-anything: {d: e}, 1: f}", "pagination_vorn",
       kEmptyContract},
      {"x-tolvane-pagination: false\nx-vorn-pagination: {cursor: c}", "pagination_tolvane", "false"},
      {"x-tolvane-pagination: false\nx-vorn-pagination: {cursor: c}", "pagination_vorn",
       R"({"cursor":"c","next_cursor":null,"results":null,"offset":null})"},
      {"x-vorn-pagination: yes", "", error("string \"yes\"")},
      {"x-vorn-pagination: 'true'", "", error("string \"true\"")},
      {"x-vorn-pagination: 'null'", "", error("string \"null\"")},
      {"x-vorn-pagination: 1", "", error("integer `1`")},
      {"x-vorn-pagination: 2.5", "", error("floating point `2.5`")},
      {"x-vorn-pagination: .Inf", "", error("string \".inf\"")},
      {"x-vorn-pagination: 1e999", "", error("string \".inf\"")},
      {"x-vorn-pagination: [cursor]", "", error("sequence")},
      {"x-vorn-pagination: {results: [a]}", "", "error: expected string scalar"},
      {"x-vorn-pagination: {next_cursor: {}}", "", "error: expected string scalar"},
      {"x-vorn-pagination: {~: a}", "", "error:*"},
      {"x-vorn-pagination: {cursor: a, cursor: b}", "", "error:*"},
  });
}

// Reads a document, settles it and returns one member of its dump, picked by a dotted path that
// can reach into webhooks. A failed read comes back as text, so the comparison shows the reason.
std::string settled(const std::string& yaml, const std::string& path) {
  OpenApi document;
  ReadStatus status = read_document_from_yaml_text(yaml, document);
  if (status.failed()) return "error: " + status.error().message;
  settle_pagination(document);
  return model_testing::member_at(canonical_dump_value(document), path);
}

TEST(PaginationSettling, FlagsTakeTheRootContractAndTheTolvaneValueWins) {
  // The two root contracts differ only in their cursor, t or v, so the settled value shows which
  // of them was used.
  constexpr const char* kRootTolvane = "x-tolvane-pagination: {cursor: t}\n";
  constexpr const char* kRootVorn = "x-vorn-pagination: {cursor: v}\n";
  struct Row {
    std::string yaml;
    // The expected state of both members after settling, since a declaration in one spelling can
    // clear the other.
    std::string tolvane;
    std::string vorn;
  };
  // The contract replaces the flag in the member where the flag stood. With both roots present a
  // true x-vorn-pagination becomes the one with cursor t and stays in `vorn`: the x-tolvane root
  // wins whichever spelling asks. Once an operation declares the x-tolvane spelling, its `vorn`
  // member ends as null, even when that member held a contract of its own. A false flag settles to
  // null, the same as no declaration.
  const std::vector<Row> rows = {
      // No root contract: a true flag gives no pagination.
      {"paths: {/a: {get: {x-vorn-pagination: true}}}", "null", "null"},
      {std::string(kRootVorn) + "paths: {/a: {get: {x-vorn-pagination: true}}}", "null",
       R"({"cursor":"v","next_cursor":null,"results":null,"offset":null})"},
      {std::string(kRootTolvane) + kRootVorn + "paths: {/a: {get: {x-vorn-pagination: true}}}", "null",
       R"({"cursor":"t","next_cursor":null,"results":null,"offset":null})"},
      // An explicit false in the first spelling beats a contract in the second.
      {"paths: {/a: {get: {x-tolvane-pagination: false, x-vorn-pagination: {cursor: c}}}}", "null", "null"},
      {std::string(kRootVorn) + "paths: {/a: {get: {x-tolvane-pagination: true, x-vorn-pagination: {cursor: c}}}}",
       R"({"cursor":"v","next_cursor":null,"results":null,"offset":null})", "null"},
      // A contract stays as written, an empty one included.
      {std::string(kRootTolvane) + "paths: {/a: {get: {x-vorn-pagination: {}}}}", "null",
       R"({"cursor":null,"next_cursor":null,"results":null,"offset":null})"},
      {std::string(kRootTolvane) + "paths: {/a: {get: {x-tolvane-pagination: false}}}", "null", "null"},
  };
  for (const Row& row : rows) {
    // settle_pagination changes the document in place, so every row starts from a new one.
    OpenApi document;
    ASSERT_FALSE(read_document_from_yaml_text(row.yaml, document).failed()) << row.yaml;
    settle_pagination(document);
    // The first `get` looks the path up in the map; the second is the path item's GET operation.
    const Operation& operation = *document.paths.get("/a")->get;
    // The optional value is dumped to JSON before comparing, so an absent contract can be written
    // as "null" in the table.
    EXPECT_EQ(model_testing::compact_json(OptBox<DeclaredPaginationKind>::dump(operation.pagination.tolvane)), row.tolvane)
        << row.yaml;
    EXPECT_EQ(model_testing::compact_json(OptBox<DeclaredPaginationKind>::dump(operation.pagination.vorn)), row.vorn)
        << row.yaml;
  }
  // Webhooks are settled too; the root's own contracts are left as read.
  EXPECT_EQ(settled(std::string(kRootVorn) + "webhooks: {hook: {post: {x-tolvane-pagination: true}}}",
                    "webhooks.hook.post.pagination_tolvane"),
            R"({"cursor":"v","next_cursor":null,"results":null,"offset":null})");
  EXPECT_EQ(settled(std::string(kRootVorn), "pagination_vorn"),
            R"({"cursor":"v","next_cursor":null,"results":null,"offset":null})");
}

// A flag and a mapping are both accepted, and each spelling has its own member, so a false in one
// leaves the mapping in the other readable.
TEST(StreamingReader, FlagOrMapping) {
  auto error = [](const std::string& found) {
    return "error: invalid type: " + found + ", expected a boolean or a streaming mapping";
  };
  // This is what an empty mapping reads as: all five settings null, which is not the same as a
  // null or a false flag.
  constexpr const char* kEmptyConfig =
      R"({"format":null,"response":null,"response_stream":null,"stream_condition":null,"terminator":null})";
  // Keys in the document are hyphenated although the dump uses underscores, so stream_condition is
  // passed over while stream-condition is read. A format is given as a word or as a mapping from
  // that word to null: {json: ~} reads as Json, but {json: 1} is an error. The words are matched
  // with their case, so SSE is refused. Scalars become text, as terminator 0 gives "0". A response
  // has to be a mapping, and an empty one is not marked malformed.
  expect_reads<Operation>({
      {"x-vorn-streaming: true", "streaming_vorn", "true"},
      {"x-vorn-streaming: False", "streaming_vorn", "false"},
      {"x-vorn-streaming: ~", "streaming_vorn", "null"},
      {"x-vorn-streaming: NULL", "streaming_vorn", "null"},
      {"x-vorn-streaming:", "streaming_vorn", "null"},
      {"x-vorn-streaming: {}", "streaming_vorn", kEmptyConfig},
      {"x-vorn-streaming: {Format: sse, stream_condition: c, x-a: {b: c}}", "streaming_vorn", kEmptyConfig},
      {"x-tolvane-streaming: false\nx-vorn-streaming: {format: sse}", "streaming_tolvane", "false"},
      {"x-tolvane-streaming: false\nx-vorn-streaming: {format: sse}", "streaming_vorn.format", R"("Sse")"},
      {"x-vorn-streaming: {format: json}", "streaming_vorn.format", R"("Json")"},
      {"x-vorn-streaming: {format: ~}", "streaming_vorn.format", "null"},
      {"x-vorn-streaming: {format: {json: ~}}", "streaming_vorn.format", R"("Json")"},
      {"x-vorn-streaming: {response: ~}", "streaming_vorn.response", "null"},
      {"x-vorn-streaming: {response: {}}", "streaming_vorn.response.malformed", "false"},
      {"x-vorn-streaming: {response-stream: {}}", "streaming_vorn.response_stream.malformed", "false"},
      {"x-vorn-streaming: {terminator: '[DONE]'}", "streaming_vorn.terminator", R"("[DONE]")"},
      {"x-vorn-streaming: {terminator: 0, stream-condition: true}", "streaming_vorn",
       R"({"format":null,"response":null,"response_stream":null,"stream_condition":"true","terminator":"0"})"},
      {"x-vorn-streaming: yes", "", error("string \"yes\"")},
      {"x-vorn-streaming: 'true'", "", error("string \"true\"")},
      {"x-vorn-streaming: 'null'", "", error("string \"null\"")},
      {"x-vorn-streaming: 1", "", error("integer `1`")},
      {"x-vorn-streaming: -.INF", "", error("string \"-.inf\"")},
      {"x-vorn-streaming: +.nan", "", error("string \".nan\"")},
      {"x-vorn-streaming: [sse]", "", error("sequence")},
      {"x-vorn-streaming: {format: SSE}", "", "error: unknown variant `SSE`, expected `sse` or `json`"},
      {"x-vorn-streaming: {format: text/event-stream}", "",
       "error: unknown variant `text/event-stream`, expected `sse` or `json`"},
      {"x-vorn-streaming: {format: ''}", "", "error: unknown variant ``, expected `sse` or `json`"},
      {"x-vorn-streaming: {format: {json: 1}}", "", "error:*"},
      {"x-vorn-streaming: {format: [sse]}", "", "error:*"},
      {"x-vorn-streaming: {terminator: [DONE]}", "", "error: expected string scalar"},
      {"x-vorn-streaming: {response: string}", "", "error: expected mapping start"},
      {"x-vorn-streaming: {terminator: a, terminator: b}", "", "error:*"},
  });
}

TEST(SdkGroupNameReader, TextOrListOfTexts) {
  // One message serves every value that is neither text nor a list of texts; it does not say which
  // item was at fault.
  constexpr const char* kMismatch = "error: data did not match any variant of untagged enum SdkGroupName";
  // Unlike a method name, a list stays a list and may be empty or hold repeated and empty items.
  // Text is not split at dots, so users.admin is one name. Nothing is converted to text either:
  // 2024 fails unless it is quoted, and one number or null inside a list makes the whole value
  // fail. In the last row the repeated key has its own expectation instead of the shared mismatch
  // text.
  expect_reads<Operation>({
      {"x-tolvane-sdk-group-name: users", "sdk_group_name_tolvane", R"("users")"},
      {"x-tolvane-sdk-group-name: [users, admin]", "sdk_group_name_tolvane", R"(["users","admin"])"},
      {"x-tolvane-sdk-group-name: ' users '", "sdk_group_name_tolvane", R"(" users ")"},
      {"x-tolvane-sdk-group-name: users.admin", "sdk_group_name_tolvane", R"("users.admin")"},
      {"x-tolvane-sdk-group-name: []", "sdk_group_name_tolvane", "[]"},
      {"x-tolvane-sdk-group-name: [a, '', a]", "sdk_group_name_tolvane", R"(["a","","a"])"},
      {"x-tolvane-sdk-group-name:", "sdk_group_name_tolvane", "null"},
      {"x-tolvane-sdk-group-name: ~", "sdk_group_name_tolvane", "null"},
      {"x-tolvane-sdk-group-name: null", "sdk_group_name_tolvane", "null"},
      {"x-tolvane-sdk-group-name: 'null'", "sdk_group_name_tolvane", R"("null")"},
      {"x-tolvane-sdk-group-name: ''", "sdk_group_name_tolvane", R"("")"},
      {"x-tolvane-sdk-group-name: '2024'", "sdk_group_name_tolvane", R"("2024")"},
      {"x-tolvane-sdk-group-name: yes", "sdk_group_name_tolvane", R"("yes")"},
      {"x-tolvane-sdk-group-name: a\nx-vorn-sdk-group-name: b", "sdk_group_name_vorn", R"("b")"},
      {"x-tolvane-sdk-group-name: 2024", "", kMismatch},
      {"x-tolvane-sdk-group-name: -3", "", kMismatch},
      {"x-tolvane-sdk-group-name: TRUE", "", kMismatch},
      {"x-tolvane-sdk-group-name: [users, 2]", "", kMismatch},
      {"x-tolvane-sdk-group-name: [users, ~]", "", kMismatch},
      {"x-tolvane-sdk-group-name: [[a]]", "", kMismatch},
      {"x-tolvane-sdk-group-name: {name: a}", "", kMismatch},
      {"x-tolvane-sdk-group-name: {a: 1, a: 2}", "", "error:*"},
  });
}

}  // namespace
}  // namespace tolvane::openapi
