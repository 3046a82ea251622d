// Reading a document written as JSON text: the frame (syntax, positions, nesting, numbers), the document
// root and components, servers, tags, the root extensions, and security.
#include <gtest/gtest.h>

#include <string>

#include "json_text_test_support.h"

namespace tolvane::openapi {
namespace {

using json_text_testing::expect_document_reads;
using json_text_testing::expect_text_reads;
using json_text_testing::read_document;

// Lines count from 1, and the column is the number of bytes into the line. An end of text right
// after a line break is therefore at column 0 of the new line, and so is the raw line break inside
// a string.
TEST(JsonTextDocument, FrameSyntaxAndPositions) {
  expect_document_reads({
      {"", "", "error: EOF while parsing a value at line 1 column 0"},
      {" \n", "", "error: EOF while parsing a value at line 2 column 0"},
      {"\"x\"", "", "error: invalid type: string \"x\", expected struct OpenApi at line 1 column 3"},
      {"\xEF\xBB\xBF{}", "", "error: expected value at line 1 column 1"},
      {"{}\nx", "", "error: trailing characters at line 2 column 1"},
      {"{} \n", "openapi", R"("")"},
      {"{\"openapi\": \"3.1.0\",}", "", "error: trailing comma at line 1 column 21"},
      {"{\"openapi\": \"3.1.0\" \"info\": {}}", "", "error: expected `,` or `}` at line 1 column 21"},
      {"{\"openapi\" \"3.1.0\"}", "", "error: expected `:` at line 1 column 12"},
      {"{\"openapi\": \"3.1.0\"", "", "error: EOF while parsing an object at line 1 column 19"},
      {"{\"\\u006fpenapi\": \"3.1.0\"}", "openapi", R"("3.1.0")"},
      {"{\"openapi\": \"\\ud83d\\ude00\"}", "openapi", "\"\xF0\x9F\x98\x80\""},
      {"{\"openapi\": \"\\ude00\"}", "", "error: lone leading surrogate in hex escape at line 1 column 19"},
      {"{\"openapi\": \"\\ud83d\"}", "", "error: unexpected end of hex escape at line 1 column 20"},
      {"{\"openapi\": \"a\nb\"}", "",
       "error: control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"{\"openapi\": tru}", "", "error: expected ident at line 1 column 16"},
      {"{\"openapi\": 3.0}", "", "error: invalid type: floating point `3.0`, expected a string at line 1 column 15"},
      {"{\"openapi\": true}", "", "error: invalid type: boolean `true`, expected a string at line 1 column 16"},
  });
}

// 1e309 is more than a double can hold. It is an error where the value is kept, but under an
// unknown key the number is only passed over and its size does not matter.
TEST(JsonTextDocument, NumbersAreConvertedOnlyWhereRead) {
  // 18446744073709551616 is one more than the largest unsigned 64-bit integer and turns into a
  // floating-point number, while both ends of the integer range stay exact. `-0` becomes -0.0,
  // since an integer would lose the sign, and a zero with a huge exponent is still zero. For
  // `openapi` the range error comes before the complaint about the type.
  expect_document_reads({
      {R"({"x-tolvane-idempotency-headers": 1e309})", "", "error: number out of range at line 1 column 39"},
      {R"({"x-unknown": 1e309})", "openapi", R"("")"},
      {R"({"x-tolvane-idempotency-headers": 0e999999})", "idempotency_headers_tolvane", "0.0"},
      {R"({"x-tolvane-idempotency-headers": 18446744073709551616})", "idempotency_headers_tolvane",
       "1.8446744073709552e19"},
      {R"({"x-tolvane-idempotency-headers": [-9223372036854775808, -0, 18446744073709551615]})",
       "idempotency_headers_tolvane", "[-9223372036854775808,-0.0,18446744073709551615]"},
      {R"({"openapi": 1e400})", "", "error: number out of range at line 1 column 17"},
  });
}

TEST(JsonTextDocument, NestingLimit) {
  auto nested = [](int arrays) { return std::string(arrays, '[') + std::string(arrays, ']'); };
  // The document object is one container: 126 arrays inside it make 127 open containers.
  EXPECT_EQ(read_document(R"({"x-tolvane-idempotency-headers": )" + nested(126) + "}", "openapi"), R"("")");
  // One array more opens container 128. The first bracket is at column 35, so the 127th is at 35 +
  // 126 = 161, where the error points.
  EXPECT_EQ(read_document(R"({"x-tolvane-idempotency-headers": )" + nested(127) + "}"),
            "error: recursion limit exceeded at line 1 column 161");
  // A skipped value is not held to the limit, so 5000 arrays under an unknown key still read.
  EXPECT_EQ(read_document(R"({"x-unknown": )" + nested(5000) + "}", "openapi"), R"("")");
  // Every record, list and map counts: a schema nested through `items` takes one level each.
  std::string deep = "{}";
  // The loop wraps from the inside out, so the text ends with 201 objects in one another.
  for (int i = 0; i < 200; ++i) deep = R"({"items": )" + deep + "}";
  // The first 31 characters are the message without its position.
  EXPECT_EQ(read_document(R"({"components": {"schemas": {"a": )" + deep + "}}}").substr(0, 31),
            "error: recursion limit exceeded");
}

// Repeats are treated in two ways. A field repeated in a record is an error, while a key repeated
// in a map keeps its first place and takes the last value, so `b`, `a`, `b` dumps as `b` then `a`
// with the second `b`. That row builds its expected text from two smaller reads, which saves
// writing out every field of a schema.
TEST(JsonTextDocument, RootAndComponents) {
  // The dump uses the members' names, `request_bodies` and `security_schemes`, not the document's
  // spelling. These six maps are also the six places of the array form.
  constexpr const char* kEmptyComponents =
      R"({"schemas":{},"parameters":{},"responses":{},"request_bodies":{},"examples":{},"security_schemes":{}})";
  // A record may also be written as an array that fills its fields by position. A short array
  // leaves the remaining fields at their defaults, so `[]` is an empty document. An extra element
  // is refused as trailing characters: the third for `info`, the seventh for `components`, the
  // nineteenth for the root. Null is accepted for `servers`, `security` and the extensions shown
  // here, and is an error for `info`, `components`, `tags` and the entries of the component maps.
  expect_document_reads({
      {R"({"openapi": "3.1.0"})", "components", kEmptyComponents},
      {R"({"openapi": "3.1.0"})", "paths", "{}"},
      {R"({"openapi": "3.1.0"})", "security", "null"},
      {"[]", "components", kEmptyComponents},
      {R"({"openapi": 3.1})", "", "error: invalid type: floating point `3.1`, expected a string at line 1 column 15"},
      {R"({"openapi": null})", "", "error: invalid type: null, expected a string at line 1 column 16"},
      {R"({"components": null})", "", "error: invalid type: null, expected struct Components at line 1 column 19"},
      {R"(["3.1.0", null, null, null, null, {}, null])", "",
       "error: invalid type: null, expected struct Components at line 1 column 42"},
      {R"({"components": {"schemas": null}})", "", "error: invalid type: null, expected a map at line 1 column 31"},
      {R"({"components": {"schemas": {"a": null}}})", "",
       "error: invalid type: null, expected struct Schema at line 1 column 37"},
      {R"({"components": {"parameters": {"a": null}}})", "",
       "error: invalid type: null, expected struct Parameter at line 1 column 40"},
      {R"({"components": {"responses": {"a": null}}})", "",
       "error: invalid type: null, expected struct Response at line 1 column 39"},
      {R"({"components": {"requestBodies": {"a": null}}})", "",
       "error: invalid type: null, expected struct RequestBody at line 1 column 43"},
      {R"({"components": {"examples": {"a": 1}}})", "",
       "error: invalid type: integer `1`, expected struct ParameterExample at line 1 column 35"},
      {R"({"components": {"securitySchemes": {"a": null}}})", "",
       "error: invalid type: null, expected struct SecurityScheme at line 1 column 45"},
      {R"({"components": {"schemas": {"x-a": {"title": "t"}}}})", "components.schemas.x-a.title", R"("t")"},
      {R"({"components": {"schemas": {"b": {}, "a": {"title": "1"}, "b": {"title": "2"}}}})", "components.schemas",
       R"({"b":)" + std::string(read_document(R"({"components": {"schemas": {"b": {"title": "2"}}}})",
                                              "components.schemas.b")) +
           R"(,"a":)" + read_document(R"({"components": {"schemas": {"a": {"title": "1"}}}})", "components.schemas.a") +
           "}"},
      {R"({"components": {"schemas": {}, "schemas": {}}})", "",
       "error: duplicate field `schemas` at line 1 column 40"},
      {R"({"components": [{}, {}, {}, {}, {}, {}, {}]})", "", "error: trailing characters at line 1 column 41"},
      {R"({"openapi": "3.1.0", "openapi": "3.1.0"})", "", "error: duplicate field `openapi` at line 1 column 30"},
      {R"({"x-tolvane-pagination": {"cursor": "a"}, "x-vorn-pagination": {"cursor": "b"}})", "pagination_vorn.cursor",
       R"("b")"},
      {R"({"x-tolvane-pagination": ["a", null, "r"]})", "pagination_tolvane",
       R"({"cursor":"a","next_cursor":null,"results":"r","offset":null})"},
      {R"({"x-tolvane-pagination": true})", "",
       "error: invalid type: boolean `true`, expected struct Pagination at line 1 column 29"},
      {R"({"x-tolvane-pagination": null})", "pagination_tolvane", "null"},
      {R"({"servers": null})", "servers", "[]"},
      {R"({"tags": null})", "", "error: invalid type: null, expected a sequence at line 1 column 13"},
      {R"({"security": null})", "security", "null"},
      {R"({"security": []})", "security", "[]"},
      {R"({"x-tolvane-idempotency-headers": null})", "idempotency_headers_tolvane", "null"},
      {R"({"x-tolvane-idempotency-headers": {}})", "idempotency_headers_tolvane", "{}"},
      {R"({"info": ["Pets"]})", "info", R"({"title":"Pets","version":""})"},
      {R"({"info": {"title": "a", "title": "b"}})", "", "error: duplicate field `title` at line 1 column 31"},
      {R"({"info": {"title": "a", "version": "1", "x-logo": {"url": 5}}})", "info", R"({"title":"a","version":"1"})"},
      {R"({"info": ["a", "1", "x"]})", "", "error: trailing characters at line 1 column 21"},
      {R"({"info": null})", "", "error: invalid type: null, expected struct Info at line 1 column 13"},
      {R"(["3", null, null, null, null, {}, {}, {}, {}, null, null, [], null, null, null, null, null, null, 1])", "",
       "error: trailing characters at line 1 column 99"},
  });
}

// The two sides of an extension pair are read into separate members and are not merged:
// `x-tolvane-sdk-variables` keeps its own `a` when the other side gives a different one. Null
// leaves the side it is written for unset.
TEST(JsonTextDocument, ServersTagsAndRootExtensions) {
  // Unknown fields are skipped in the object form only: a tag may have a `description`, but `["a",
  // "b"]` has one element too many. A base path is a string or an object, and anything else gets
  // the variant error, placed on the closing brace if the value ends its object and on the value's
  // last byte if a comma follows. Broken syntax inside the value is reported as itself. Both
  // fields of a global header are required, so a one-element array has an invalid length, and an
  // empty object fails on `header` first.
  expect_document_reads({
      {R"({"servers": []})", "servers", "[]"},
      {R"({"servers": [null]})", "", "error: invalid type: null, expected struct Server at line 1 column 17"},
      {R"({"servers": [{"url": "a", "url": "b"}]})", "", "error: duplicate field `url` at line 1 column 31"},
      {R"({"servers": [{}]})", "servers.0.url", R"("")"},
      {R"({"servers": [{"url": null}]})", "", "error: invalid type: null, expected a string at line 1 column 25"},
      {R"({"servers": [{"url": "u", "variables": {"r": {"default": "eu", "enum": ["eu"]}}}]})",
       "servers.0.variables", R"({"r":{"default":"eu"}})"},
      {R"({"servers": [{"variables": null}]})", "", "error: invalid type: null, expected a map at line 1 column 31"},
      {R"({"servers": [{"variables": {"a": {"default": "1"}, "b": {}, "a": {"default": "2"}}}]})",
       "servers.0.variables", R"({"a":{"default":"2"},"b":{"default":""}})"},
      {R"({"servers": [{"variables": {"a": ["d"], "b": []}}]})", "servers.0.variables",
       R"({"a":{"default":"d"},"b":{"default":""}})"},
      {R"({"servers": [{"variables": {"a": ["d", "e"]}}]})", "", "error: trailing characters at line 1 column 40"},
      {R"({"servers": [{"variables": {"a": null}}]})", "",
       "error: invalid type: null, expected struct ServerVariable at line 1 column 37"},
      {R"({"servers": [{"variables": {"a": {"default": "1", "default": "2"}}}]})", "",
       "error: duplicate field `default` at line 1 column 59"},
      {R"({"servers": [["u"]]})", "servers.0",
       R"({"url":"u","description":null,"variables":{},"server_name_tolvane":null,"server_name_vorn":null,)"
       R"("default_url_tolvane":null,"default_url_vorn":null})"},
      {R"({"servers": [["u", null, {}, "n"]]})", "servers.0.server_name_tolvane", R"("n")"},
      {R"({"servers": [["u", null, {}, null, null, null, null, null]]})", "",
       "error: trailing characters at line 1 column 54"},
      {R"({"servers": [{"x-vorn-server-name": null}]})", "servers.0.server_name_vorn", "null"},
      {R"({"servers": [{"x-vorn-server-name": {"b": 1, "a": 2}}]})", "servers.0.server_name_vorn", R"({"b":1,"a":2})"},
      {R"({"tags": [{"name": "a", "description": "d"}, {}, ["b"], []]})", "tags",
       R"([{"name":"a"},{"name":""},{"name":"b"},{"name":""}])"},
      {R"({"tags": [null]})", "", "error: invalid type: null, expected struct ApiTag at line 1 column 14"},
      {R"({"tags": [["a", "b"]]})", "", "error: trailing characters at line 1 column 17"},
      {R"({"tags": [{"name": "a", "name": "a"}]})", "", "error: duplicate field `name` at line 1 column 30"},
      {R"({"x-tolvane-base-path": "/v1"})", "base_path_tolvane", R"("/v1")"},
      {R"({"x-tolvane-base-path": {"path": "/v1", "paths-include-base-path": true}})", "base_path_tolvane",
       R"({"path":"/v1","paths_include_base_path":true,"parameters":null})"},
      {R"({"x-tolvane-base-path": 5})", "",
       "error: data did not match any variant of untagged enum BasePath at line 1 column 26"},
      {R"({"x-tolvane-base-path": [], "openapi": ""})", "",
       "error: data did not match any variant of untagged enum BasePath at line 1 column 26"},
      {R"({"x-vorn-base-path": {"path": 1}})", "",
       "error: data did not match any variant of untagged enum BasePath at line 1 column 33"},
      {R"({"x-vorn-base-path": null})", "base_path_vorn", "null"},
      {R"({"x-vorn-base-path": [1, {"a": ]})", "", "error: expected value at line 1 column 32"},
      {R"({"x-tolvane-global-headers": [{"header": "h"}]})", "",
       "error: missing field `name` at line 1 column 45"},
      {R"({"x-tolvane-global-headers": [{}]})", "", "error: missing field `header` at line 1 column 32"},
      {R"({"x-tolvane-global-headers": [["h", "n"]]})", "global_headers_tolvane", R"([{"header":"h","name":"n"}])"},
      {R"({"x-tolvane-global-headers": [["h"]]})", "",
       "error: invalid length 1, expected struct GlobalHeaderExtension with 2 elements at line 1 column 35"},
      {R"({"x-tolvane-global-headers": [null]})", "",
       "error: invalid type: null, expected struct GlobalHeaderExtension at line 1 column 34"},
      {R"({"x-tolvane-global-headers": {}})", "", "error: invalid type: map, expected a sequence at line 1 column 29"},
      {R"({"x-tolvane-global-headers": null})", "global_headers_tolvane", "null"},
      {R"({"x-tolvane-sdk-variables": {"a": null, "b": "t"}})", "sdk_variables_tolvane", R"({"a":null,"b":"t"})"},
      {R"({"x-tolvane-sdk-variables": []})", "",
       "error: invalid type: sequence, expected a map at line 1 column 28"},
      {R"({"x-tolvane-sdk-variables": {"a": 1, "a": 2}})", "sdk_variables_tolvane", R"({"a":2})"},
      {R"({"x-tolvane-sdk-variables": {"a": 1}, "x-vorn-sdk-variables": {"a": 2}})", "sdk_variables_tolvane",
       R"({"a":1})"},
  });
}

// A requirement is a map and not a record, so it has no array form, and a repeated name keeps its
// first place with the later scopes. Null scopes are an error here, although the YAML reader takes
// them as an empty list.
TEST(JsonTextDocument, Security) {
  // A container of the wrong kind is reported at the byte before its opening bracket, because it
  // has not been entered yet: the inner array is at column 15 and the error at 14. A wrong scalar
  // has been read already, so the null in columns 15 to 18 gives 18.
  expect_document_reads({
      {R"({"security": [{}, {"a": ["x"], "b": [], "a": ["y"]}]})", "security", R"([{},{"a":["y"],"b":[]}])"},
      {R"({"security": [{"a": null}]})", "", "error: invalid type: null, expected a sequence at line 1 column 24"},
      {R"({"security": [[]]})", "", "error: invalid type: sequence, expected a map at line 1 column 14"},
      {R"({"security": [null]})", "", "error: invalid type: null, expected a map at line 1 column 18"},
      {R"({"security": [{"a": [1]}]})", "", "error: invalid type: integer `1`, expected a string at line 1 column 22"},
  });
  // Words are matched by different rules. `type` and `in` are case-sensitive and turn an unknown
  // word into "Other", while `scheme` ignores case but not a leading space. `type` may also be an
  // object whose one key is the word and whose value is null; a second key or another value is an
  // error. A flow accepts null `scopes` as an empty map, but not a null inside it. In the array
  // form `type` is the second field, so the last row must equal a scheme with only `type` given.
  expect_text_reads<SecurityScheme>({
      {"{}", "ty", R"("Other")"},
      {R"({"type": "APIKEY"})", "ty", R"("Other")"},
      {R"({"type": "ApiKey"})", "ty", R"("Other")"},
      {R"({"type": "mutualTLS"})", "ty", R"("mutualTLS")"},
      {R"({"type": null})", "", "error: expected value at line 1 column 10"},
      {R"({"type": 5})", "", "error: expected value at line 1 column 10"},
      {R"({"type": ["http"]})", "", "error: expected value at line 1 column 10"},
      {R"({"type": {"oauth2": null}})", "ty", R"("oauth2")"},
      {R"({"type": {"oauth2": true}})", "", "error: invalid type: boolean `true`, expected unit at line 1 column 24"},
      {R"({"type": {}})", "", "error: expected value at line 1 column 11"},
      {R"({"type": {"http": null, "b": null}})", "", "error: expected value at line 1 column 23"},
      {R"({"type": {5: null}})", "", "error: key must be a string at line 1 column 11"},
      {R"({"type": "http", "type": "http"})", "", "error: duplicate field `type` at line 1 column 23"},
      {R"({"scheme": "BeArEr"})", "scheme", R"("Bearer")"},
      {R"({"scheme": " bearer"})", "scheme", R"("Other")"},
      {R"({"scheme": null})", "scheme", "null"},
      {R"({"scheme": 5})", "", "error: invalid type: integer `5`, expected a string at line 1 column 12"},
      {R"({"in": "header"})", "location", R"("Header")"},
      {R"({"in": "Header"})", "location", R"("Other")"},
      {R"({"flows": {"implicit": {"scopes": null}}})", "flows",
       R"({"authorizationCode":null,"clientCredentials":null,"implicit":{"scopes":{}},"password":null})"},
      {R"({"flows": null})", "flows", "null"},
      {R"({"flows": {"password": null}})", "flows.password", "null"},
      {R"({"flows": {"password": [{"b": "B", "a": "A"}]}})", "flows.password.scopes", R"({"b":"B","a":"A"})"},
      {R"({"flows": {"password": {"scopes": {"a": null}}}})", "",
       "error: invalid type: null, expected a string at line 1 column 44"},
      {R"({"flows": "x"})", "", "error: invalid type: string \"x\", expected struct OAuthFlows at line 1 column 13"},
      {R"({"flows": {"implicit": 1}})", "",
       "error: invalid type: integer `1`, expected struct OAuthFlow at line 1 column 24"},
      {R"({"flows": {"implicit": {}, "implicit": {}}})", "", "error: duplicate field `implicit` at line 1 column 37"},
      {R"({"x-vorn-bearer": {"name": "t"}, "x-tolvane-bearer": "b"})", "bearer_vorn", R"({"name":"t"})"},
      {R"({"x-vorn-bearer": {"name": "t"}, "x-tolvane-bearer": "b"})", "bearer_tolvane", R"("b")"},
      {R"({"x-vorn-bearer": null})", "bearer_vorn", "null"},
      {R"([null, "http"])", "", read_document(R"({"components": {"securitySchemes": {"s": {"type": "http"}}}})",
                                              "components.security_schemes.s")},
  });
}

}  // namespace
}  // namespace tolvane::openapi
