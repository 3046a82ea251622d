// Reading the records that hang from the document root: info, tags, global headers, base path, servers,
// components, and the root's own unset-versus-empty distinctions.
#include <gtest/gtest.h>

#include "openapi/model/open_api.h"
#include "openapi/model/read_test_support.h"

namespace tolvane::openapi {
namespace {

using model_testing::expect_reads;

// Checks the records reached from the document root by reading small YAML texts, mostly as whole
// documents, and comparing part of the resulting dump. Rows for the root show what a field looks
// like when its key is absent, null or empty, which differs from field to field: lists such as
// tags fall back to empty, while security and the vendor extensions stay null. Other rows cover
// required fields, values that may take several shapes, and keys that are skipped. One test
// inspects the record directly to check the order of entries.
TEST(InfoReader, KeepsTitleAndVersionOnly) {
  // Title and version are plain strings without an unset state: leaving one out gives "", but an
  // explicit title: ~ is an error. A null or empty text in place of the whole record is accepted
  // and gives the defaults. An unquoted version: 2 is kept as the text "2".
  expect_reads<Info>({
      {"title: Pets API\nversion: 1.0.0", "", R"({"title":"Pets API","version":"1.0.0"})"},
      {"version: 2", "", R"({"title":"","version":"2"})"},
      {"title: T\ndescription: d\ncontact: {name: n}\nx-logo: {url: u}", "", R"({"title":"T","version":""})"},
      {"~", "", R"({"title":"","version":""})"},
      {"", "", R"({"title":"","version":""})"},
      {"Title: T", "", R"({"title":"","version":""})"},
      {"title: ~", "", "error:*"},
      {"title: [a]", "", "error: expected string scalar"},
      {"[a, b]", "", "error: expected mapping start"},
      {"plain", "", "error: expected mapping start"},
  });
  // As a field of the root: absent, empty and null all give the empty record.
  expect_reads<OpenApi>({
      {"openapi: 3.1.0", "info", R"({"title":"","version":""})"},
      {"info:", "info", R"({"title":"","version":""})"},
      {"info: ~", "info", R"({"title":"","version":""})"},
      {"info: {title: a}\nInfo: {title: b}", "info.title", R"("a")"},
  });
}

// Tags hold nothing but a name, and entries are not merged or checked against one another, so two
// tags named a both remain.
TEST(TagListReader, KeepsEachEntrysName) {
  // Null is decided by the unquoted scalar, so Null and NULL give an empty list while 'null' in
  // quotes is a string and fails. An empty !!binary scalar is also taken as an empty list. A null
  // entry makes a tag with an empty name, yet name: ~ inside an entry fails. Quoting does not make
  // a key different, so tags and 'tags' in one mapping are duplicates and are refused.
  expect_reads<OpenApi>({
      {"openapi: 3.1.0", "tags", "[]"},
      {"tags:", "tags", "[]"},
      {"tags: ~", "tags", "[]"},
      {"tags: null", "tags", "[]"},
      {"tags: Null", "tags", "[]"},
      {"tags: NULL", "tags", "[]"},
      {"tags: []", "tags", "[]"},
      {"tags: !!binary ''", "tags", "[]"},
      {"tags: [~]", "tags", R"([{"name":""}])"},
      {"tags: [{}]", "tags", R"([{"name":""}])"},
      {"tags: [{name: pets, description: d, externalDocs: {url: u}, x-a: 1}]", "tags", R"([{"name":"pets"}])"},
      {"tags: [{description: d}]", "tags", R"([{"name":""}])"},
      {"tags: [{name: a}, {name: a}]", "tags", R"([{"name":"a"},{"name":"a"}])"},
      {"tags: [{name: 12}]", "tags", R"([{"name":"12"}])"},
      {"tags: [{Name: a}]", "tags", R"([{"name":""}])"},
      {"tags: 'null'", "tags", "error: expected sequence start"},
      {"tags: {name: a}", "tags", "error: expected sequence start"},
      {"tags: pets", "tags", "error: expected sequence start"},
      {"tags: [pets]", "tags", "error: expected mapping start"},
      {"tags: [[pets]]", "tags", "error: expected mapping start"},
      {"tags: [{name: ~}]", "tags", "error:*"},
      {"tags: [{name: a, name: b}]", "tags", "error:*"},
      {"tags: []\n'tags': []", "tags", "error:*"},
  });
}

// Unlike most records here, a header entry has no defaults to fall back on: leaving out either
// member fails the whole document read.
TEST(GlobalHeadersReader, RequiresHeaderAndName) {
  // An absent or null list stays null, and [] stays an empty list, separately for each vendor.
  // Header is checked before name, so [{}] reports header although both are missing. A null entry
  // behaves like {} and ends in the same message. Key order in the document does not matter, since
  // the dump writes header first in either case.
  expect_reads<OpenApi>({
      {"openapi: 3.1.0", "global_headers_tolvane", "null"},
      {"x-tolvane-global-headers:", "global_headers_tolvane", "null"},
      {"x-tolvane-global-headers: null", "global_headers_tolvane", "null"},
      {"x-tolvane-global-headers: []\nx-vorn-global-headers: [{header: X-A, name: a}]", "global_headers_tolvane",
       "[]"},
      {"x-tolvane-global-headers: []\nx-vorn-global-headers: [{header: X-A, name: a}]", "global_headers_vorn",
       R"([{"header":"X-A","name":"a"}])"},
      {"x-vorn-global-headers: [{header: X-A, name: a, description: d}]", "global_headers_vorn",
       R"([{"header":"X-A","name":"a"}])"},
      {"x-vorn-global-headers: [{name: a, header: X-A}]", "global_headers_vorn", R"([{"header":"X-A","name":"a"}])"},
      {"x-vorn-global-headers: [{header: 5, name: 6}]", "global_headers_vorn", R"([{"header":"5","name":"6"}])"},
      {"x-vorn-global-headers: [{header: X-A}]", "", "error: missing field `name`"},
      {"x-vorn-global-headers: [{name: a}]", "", "error: missing field `header`"},
      {"x-vorn-global-headers: [{}]", "", "error: missing field `header`"},
      {"x-vorn-global-headers: [~]", "", "error: missing field `header`"},
      {"x-vorn-global-headers: [{Header: X-A, NAME: a}]", "", "error: missing field `header`"},
      {"x-vorn-global-headers: [[X-A, a]]", "", "error: expected mapping start"},
      {"x-vorn-global-headers: {header: X-A, name: a}", "", "error: expected sequence start"},
      {"x-vorn-global-headers: [{header: ~, name: a}]", "", "error:*"},
  });
}

// The prefix is part of the constant because the read helper puts it in front of the message. One
// message covers a failure of both forms, so the cause inside the object form, such as a null
// path, is not reported.
constexpr const char* kBasePathMismatch = "error: data did not match any variant of untagged enum BasePath";

// The order of attempts decides the result. Plain text wins for real strings, so '5' is accepted,
// but an unquoted 5 is a number that fits neither form.
TEST(BasePathReader, TriesThePlainTextThenTheObjectForm) {
  // Within parameters the named form must fit every entry, or the whole mapping is kept raw: in
  // {v: text, w: {default: 1}} the bad v takes w with it. A one-item list fits a named entry by
  // position, so v: [3] becomes a default of 3, while v: [3, 4] has one item too many and remains
  // a list. A null entry is kept as null and does not become an empty record, and defaults keep
  // their type.
  expect_reads<OpenApi>({
      {"openapi: 3.1.0", "base_path_tolvane", "null"},
      {"x-tolvane-base-path: ~", "base_path_tolvane", "null"},
      {"x-tolvane-base-path: /api", "base_path_tolvane", R"("/api")"},
      {"x-tolvane-base-path: '/api'", "base_path_tolvane", R"("/api")"},
      {"x-tolvane-base-path: '5'", "base_path_tolvane", R"("5")"},
      {"x-tolvane-base-path: /a\nx-vorn-base-path: /b", "base_path_vorn", R"("/b")"},
      {"x-tolvane-base-path: 5", "", kBasePathMismatch},
      {"x-tolvane-base-path: true", "", kBasePathMismatch},
      {"x-tolvane-base-path: [/api]", "", kBasePathMismatch},
      {"x-tolvane-base-path: {}", "base_path_tolvane",
       R"({"path":"","paths_include_base_path":false,"parameters":null})"},
      {"x-tolvane-base-path: {parameters: ~}", "base_path_tolvane",
       R"({"path":"","paths_include_base_path":false,"parameters":null})"},
      {"x-tolvane-base-path: {Path: /x, paths-include-base-path: true}", "base_path_tolvane",
       R"({"path":"","paths_include_base_path":true,"parameters":null})"},
      {"x-tolvane-base-path: {path: ~}", "", kBasePathMismatch},
      {"x-tolvane-base-path: {paths-include-base-path: 'true'}", "", kBasePathMismatch},
      {"x-tolvane-base-path: {paths-include-base-path: ~}", "", kBasePathMismatch},
      // The parameters: by name, then a list of raw values, then one raw value.
      {"x-tolvane-base-path: {path: '/{v}', parameters: {v: {default: v1, description: d}, w: {}}}",
       "base_path_tolvane.parameters", R"({"v":{"default":"v1"},"w":{"default":null}})"},
      {"x-tolvane-base-path: {parameters: {v: [3]}}", "base_path_tolvane.parameters",
       R"({"v":{"default":3}})"},
      {"x-tolvane-base-path: {parameters: {v: [3, 4]}}", "base_path_tolvane.parameters", R"({"v":[3,4]})"},
      {"x-tolvane-base-path: {parameters: {v: text, w: {default: 1}}}", "base_path_tolvane.parameters",
       R"({"v":"text","w":{"default":1}})"},
      {"x-tolvane-base-path: {parameters: {v: ~}}", "base_path_tolvane.parameters", R"({"v":null})"},
      {"x-tolvane-base-path: {parameters: [a, 1]}", "base_path_tolvane.parameters", R"(["a",1])"},
      {"x-tolvane-base-path: {parameters: 7}", "base_path_tolvane.parameters", "7"},
      {"x-tolvane-base-path: {path: a, path: b}", "", "error:*"},
  });
}

// Server text is stored as written: no variable is substituted and no missing url is filled in
// from elsewhere by the read.
TEST(ServerReader, KeepsWhatTheDocumentSays) {
  // Only url and variables have empty values here; the rest are null, so a description left out
  // can be told from an empty one.
  constexpr const char* kEmpty =
      R"({"url":"","description":null,"variables":{},"server_name_tolvane":null,"server_name_vorn":null,)"
      R"("default_url_tolvane":null,"default_url_vorn":null})";
  // A server variable keeps just its default, and as text, so 8080 becomes "8080" where a base
  // path parameter would keep the number. A missing default gives "" but default: ~ is an error.
  // The default-url extension is free-form and accepts a number or a nested mapping, unlike url,
  // which must be a scalar.
  expect_reads<Server>({
      {"{}", "", kEmpty},
      {"~", "", kEmpty},
      {"URL: https://x", "", kEmpty},
      {"url: https://api.example.com\ndescription: Production", "",
       R"({"url":"https://api.example.com","description":"Production","variables":{},"server_name_tolvane":null,)"
       R"("server_name_vorn":null,"default_url_tolvane":null,"default_url_vorn":null})"},
      {"description: ~", "description", "null"},
      {"x-tolvane-server-name: ~", "server_name_tolvane", "null"},
      {"x-tolvane-server-name: Prod\nx-vorn-server-name: Other", "server_name_vorn", R"("Other")"},
      {"x-tolvane-default-url: 5", "default_url_tolvane", "5"},
      {"x-vorn-default-url: {a: [1, true]}", "default_url_vorn", R"({"a":[1,true]})"},
      {"variables: ~", "variables", "{}"},
      {"variables: {}", "variables", "{}"},
      {"variables: {region: ~, port: {enum: ['1', '2'], description: d}}", "variables",
       R"({"region":{"default":""},"port":{"default":""}})"},
      {"variables: {b: {default: eu}, a: {default: 8080}}", "variables",
       R"({"b":{"default":"eu"},"a":{"default":"8080"}})"},
      {"url: ~", "", "error:*"},
      {"url: [a]", "", "error: expected string scalar"},
      {"description: {a: b}", "", "error: expected string scalar"},
      {"variables: [a]", "", "error: expected mapping start"},
      {"variables: {v: text}", "", "error: expected mapping start"},
      {"variables: {v: {default: ~}}", "", "error:*"},
      {"https://api.example.com", "", "error: expected mapping start"},
      {"[https://api.example.com]", "", "error: expected mapping start"},
  });
  // A null list entry still takes its place as a blank server, so /b stays at index 1. A bare
  // string is not a shorthand for a url and fails.
  expect_reads<OpenApi>({
      {"servers:", "servers", "[]"},
      {"servers: [~, {url: /b}]", "servers.1.url", R"("/b")"},
      {"servers: [~, {url: /b}]", "servers.0.url", R"("")"},
      {"servers: [/a]", "", "error: expected mapping start"},
  });
}

// Code that looks up components need not test for a missing section, because an absent, null or
// empty components value gives the same six empty maps.
TEST(ComponentsReader, SixMapsAlwaysPresent) {
  // The dump name request_bodies stands for the document key requestBodies; using dump spellings
  // in the YAML would not fill the map.
  constexpr const char* kEmpty =
      R"({"schemas":{},"parameters":{},"responses":{},"request_bodies":{},"examples":{},"security_schemes":{}})";
  // A null entry creates a blank record under its name instead of being dropped, and a blank
  // security scheme has the type Other. Request bodies read from here still have from_component
  // false, so the read itself does not mark where they came from. Schemas must be mappings or
  // null: A: true fails here, though a parameter's own schema tolerates it. Repeating schemas is
  // an error even when the first value is null.
  expect_reads<OpenApi>({
      {"openapi: 3.1.0", "components", kEmpty},
      {"components:", "components", kEmpty},
      {"components: ~", "components", kEmpty},
      {"components: NULL", "components", kEmpty},
      {"components: {}", "components", kEmpty},
      {"components: {schemas: }", "components", kEmpty},
      {"components: {Schemas: {A: {}}, headers: {H: {}}, x-a: [1, {b: 2}]}", "components", kEmpty},
      {"components: {responses: {r: }}", "components.responses",
       R"({"r":{"reference":null,"description":null,"content":{}}})"},
      {"components: {requestBodies: {b: ~}}", "components.request_bodies",
       R"({"b":{"reference":null,"required":null,"description":null,"content":{},"from_component":false,"all_of_unwrapped":false,"shape_admitted":false}})"},
      {"components: {examples: {e: ~}}", "components.examples", R"({"e":{"reference":null,"value":null}})"},
      {"components: {parameters: {p: ~}}", "components.parameters.p.name", R"("")"},
      {"components: {securitySchemes: {s: ~}}", "components.security_schemes.s.ty", R"("Other")"},
      {"components: {schemas: {Pet: ~}}", "components.schemas.Pet.malformed", "false"},
      {"components: []", "", "error: expected mapping start"},
      {"components: none", "", "error: expected mapping start"},
      {"components: {schemas: [A]}", "", "error: expected mapping start"},
      {"components: {schemas: {A: true}}", "", "error: expected mapping start"},
      {"components: {schemas: {A: string}}", "", "error: expected mapping start"},
      {"components: {parameters: {p: [a]}}", "", "error: expected mapping start"},
      {"components: {schemas: ~, schemas: {}}", "", "error:*"},
  });
}

// Uses B before A so that a container sorting its keys would fail, which names already in
// alphabetical order could not reveal.
TEST(ComponentsReader, EntriesKeepDocumentOrder) {
  // The text is composed and read by hand because the test needs the record itself, not its dump.
  yaml::Result<yaml::Document> document = yaml::compose("components: {schemas: {B: {}, A: {}}}");
  // An assertion that ends the test is needed here, since the document is dereferenced next and
  // holds nothing after a failed compose.
  ASSERT_TRUE(document.ok());
  OpenApi api;
  // The status reports failure, so success is the false case; stopping here keeps the checks below
  // from looking at a partly read record.
  ASSERT_FALSE(read_record_from_yaml(document->root(), api).failed());
  // The size is asserted first because the next two lines index entries 0 and 1.
  ASSERT_EQ(api.components.schemas.size(), 2u);
  EXPECT_EQ(api.components.schemas.entry(0).first, "B");
  EXPECT_EQ(api.components.schemas.entry(1).first, "A");
}

// Readers of the root can tell a document that says nothing about security from one that lists no
// requirements, and the same holds for the vendor settings.
TEST(DocumentRoot, KeepsUnsetApartFromEmpty) {
  // A scheme with null scopes reads as an empty list, so {api_key: ~} becomes {"api_key":[]},
  // while an empty requirement {} keeps its place in the list. An empty pagination mapping gives a
  // present record of four nulls, unlike ~, which leaves the field null. SDK variables keep their
  // value types and order, and openapi: 3.0 stays the text "3.0" instead of being shortened as a
  // number.
  expect_reads<OpenApi>({
      {"openapi: 3.1.0", "security", "null"},
      {"security: ~", "security", "null"},
      {"security: []", "security", "[]"},
      {"security: [{}, {api_key: ~}, {oauth: [read, write]}]", "security",
       R"([{},{"api_key":[]},{"oauth":["read","write"]}])"},
      {"x-tolvane-pagination: ~", "pagination_tolvane", "null"},
      {"x-tolvane-pagination: {}", "pagination_tolvane",
       R"({"cursor":null,"next_cursor":null,"results":null,"offset":null})"},
      {"x-tolvane-sdk-variables: {region: eu, retries: 3}", "sdk_variables_tolvane", R"({"region":"eu","retries":3})"},
      {"x-tolvane-sdk-variables: ~", "sdk_variables_tolvane", "null"},
      {"x-vorn-idempotency-headers: [{header: Idempotency-Key, name: key}]", "idempotency_headers_vorn",
       R"([{"header":"Idempotency-Key","name":"key"}])"},
      {"paths: ~", "paths", "{}"},
      {"webhooks: ~", "webhooks", "{}"},
      {"paths: {x-internal: {get: {}}, /a: ~}", "paths", R"({"/a":{"reference":null,"get":null,"post":null,)"
       R"("put":null,"delete":null,"patch":null,"head":null,"parameters":[]}})"},
      // Only the paths object skips its "x-" keys; a webhook may be named so.
      {"webhooks: {x-internal: {}, petAdded: {}}", "webhooks.x-internal.get", "null"},
      {"Paths: {/a: {}}", "paths", "{}"},
      {"x-other: [1, {a: b}]\nopenapi: 3.0", "openapi", R"("3.0")"},
      {"openapi: ~", "", "error:*"},
  });
}

}  // namespace
}  // namespace tolvane::openapi
