// Reading paths, path items, parameters, media types, examples, encodings, operations and their extensions,
// request bodies and responses from JSON text.
#include <gtest/gtest.h>

#include <string>

#include "json_text_test_support.h"

namespace tolvane::openapi {
namespace {

using json_text_testing::expect_document_reads;
using json_text_testing::expect_text_reads;
using json_text_testing::read_text_as;

// Each row gives a JSON text, a dotted path into the dump of what was read, and the expected dump
// at that path. An empty path selects the whole dump, and a failed read is compared through its
// "error: ..." text. Where a default dump would be long, the expected value is built with
// read_text_as from a simpler text, so such rows assert that two texts read alike rather than
// pinning every field.
TEST(JsonTextPaths, PathsWebhooksAndPathItems) {
  // In paths, keys starting with lowercase "x-" are dropped, even the bare "x-", while "x" and
  // "X-a" stay as paths. A dropped value must still be valid JSON: the "}" at column 23 inside the
  // "x-a" array fails the read. Webhooks are a plain map, so "x-a" is kept there. A repeated "/a"
  // replaces the earlier item instead of merging with it, so its get is gone, yet it keeps its
  // first place ahead of "/b".
  expect_document_reads({
      {R"({"paths": {"x-a": 5, "/a": {}}})", "paths",
       R"({"/a":{"reference":null,"get":null,"post":null,"put":null,"delete":null,"patch":null,"head":null,)"
       R"("parameters":[]}})"},
      {R"({"paths": {"x": {}, "x-": 5, "X-a": {}}})", "paths", read_text_as<OpenApi>(
          R"({"paths": {"x": {}, "X-a": {}}})", "paths")},
      {R"({"paths": {"x-a": [1, }}})", "", "error: expected value at line 1 column 23"},
      {R"({"webhooks": {"x-a": {}}})", "webhooks.x-a.parameters", "[]"},
      {R"({"paths": null})", "", "error: invalid type: null, expected an OpenAPI paths object at line 1 column 14"},
      {R"({"paths": []})", "", "error: invalid type: sequence, expected an OpenAPI paths object at line 1 column 10"},
      {R"({"webhooks": null})", "", "error: invalid type: null, expected a map at line 1 column 17"},
      {R"({"paths": {"/a": {"get": {"operationId": "g"}}, "/b": {}, "/a": {"post": {}}}})", "paths",
       R"({"/a":)" + read_text_as<PathItem>(R"({"post": {}})") + R"(,"/b":)" + read_text_as<PathItem>("{}") + "}"},
  });
  // Struct fields follow different rules from map entries. A repeated field is an error even when
  // the first value was null, and the column is that of the second key's closing quote, 19 for
  // get. Unknown keys, including "GET" in capitals, are skipped. A struct may also be written as
  // an array in field order: reference, the six methods from get to head, then parameters. That
  // makes eight slots, so a ninth element fails at its first character, column 47, and a short
  // array leaves the remaining fields at their defaults.
  expect_text_reads<PathItem>({
      {R"({"get": null})", "get", "null"},
      {R"({"get": 5})", "", "error: invalid type: integer `5`, expected struct Operation at line 1 column 9"},
      {R"({"options": {}, "summary": "s", "GET": {}, "servers": null})", "", read_text_as<PathItem>("{}")},
      {R"({"parameters": null})", "", "error: invalid type: null, expected a sequence at line 1 column 19"},
      {R"({"parameters": [null]})", "", "error: invalid type: null, expected struct Parameter at line 1 column 20"},
      {R"({"get": null, "get": {}})", "", "error: duplicate field `get` at line 1 column 19"},
      {R"(["r", null, null, null, null, null, null, [], 1])", "", "error: trailing characters at line 1 column 47"},
      {R"(["r", {}])", "get.responses", "{}"},
  });
  // A null method inside a path item means an absent operation, but a null path item is an error,
  // as is a null document. These rows go through the whole document because the error has to come
  // from an entry of the paths map.
  expect_document_reads({
      {"null", "", "error: invalid type: null, expected struct OpenApi at line 1 column 4"},
      {R"({"paths": {"/a": null}})", "", "error: invalid type: null, expected struct PathItem at line 1 column 21"},
  });
}

// Many rows here come in pairs that separate a missing key from an explicit null. A missing name
// reads as an empty string and missing content as an empty map, yet null is an error for both. For
// location, schema, example and the default extension, null gives the same dump as leaving the key
// out. The two extension families fill separate fields, so x-tolvane-ignore true and x-vorn-ignore
// false are both kept and neither overrides the other here.
TEST(JsonTextPaths, Parameters) {
  // The "in" value is matched by exact case, and an unknown string such as "Query" or "" becomes
  // Other instead of failing. It may also be an object whose key is the variant and whose value is
  // null, so {"query": null} gives Query while {"query": 5} fails on the 5. A number or boolean is
  // refused with "expected value". A parameter's schema is lenient: a bare string is taken as the
  // type, null means none, and 7 gives a node flagged malformed. Booleans are not coerced, so
  // required "true" is an error.
  expect_text_reads<Parameter>({
      {"{}", "",
       R"({"reference":null,"name":"","location":null,"required":null,"explode":null,"style":null,)"
       R"("description":null,"schema":null,"content":{},"example":null,"examples":{},"ignore_tolvane":null,)"
       R"("ignore_vorn":null,"parameter_name_tolvane":null,"parameter_name_vorn":null,"default_tolvane":null,)"
       R"("default_vorn":null,"sdk_variable_tolvane":null,"sdk_variable_vorn":null})"},
      {R"({"in": "Query"})", "location", R"("Other")"},
      {R"({"in": ""})", "location", R"("Other")"},
      {R"({"in": {"query": null}})", "location", R"("Query")"},
      {R"({"in": null})", "location", "null"},
      {R"({"in": 5})", "", "error: expected value at line 1 column 8"},
      {R"({"in": true})", "", "error: expected value at line 1 column 8"},
      {R"({"in": {"query": 5}})", "", "error: invalid type: integer `5`, expected unit at line 1 column 18"},
      {R"({"in": {"query": null)", "", "error: EOF while parsing an object at line 1 column 21"},
      {R"({"in": )", "", "error: EOF while parsing a value at line 1 column 7"},
      {R"({"name": "a", "name": "a"})", "", "error: duplicate field `name` at line 1 column 20"},
      {R"({"schema": null, "schema": {}})", "", "error: duplicate field `schema` at line 1 column 25"},
      {R"({"name": 5})", "", "error: invalid type: integer `5`, expected a string at line 1 column 10"},
      {R"({"name": null})", "", "error: invalid type: null, expected a string at line 1 column 13"},
      {R"({"required": "true"})", "", "error: invalid type: string \"true\", expected a boolean at line 1 column 19"},
      {R"(["#/components/parameters/P"])", "reference", R"("#/components/parameters/P")"},
      {R"(["#/components/parameters/P"])", "name", R"("")"},
      {R"({"x-tolvane-ignore": true, "x-vorn-ignore": false})", "ignore_tolvane", "true"},
      {R"({"x-tolvane-ignore": true, "x-vorn-ignore": false})", "ignore_vorn", "false"},
      {R"({"example": null, "x-tolvane-default": null})", "example", "null"},
      {R"({"example": null, "x-tolvane-default": null})", "default_tolvane", "null"},
      {R"({"content": null})", "", "error: invalid type: null, expected a map at line 1 column 16"},
      {R"({"examples": null})", "", "error: invalid type: null, expected a map at line 1 column 17"},
      {R"({"schema": "string"})", "schema.ty", R"("string")"},
      {R"({"schema": null})", "schema", "null"},
      {R"({"schema": 7})", "schema.malformed", "true"},
  });
}

// Content is a plain map without an extension filter, so "x-a" counts as a media type here, unlike
// in paths and responses. The schema of a media type is read more strictly than that of a
// parameter: a bare string or a boolean is an error instead of a type name or a malformed node.
// Anyone sharing the schema reading between the two would change one of these behaviours.
TEST(JsonTextPaths, MediaTypesExamplesAndEncodings) {
  // An empty array is accepted as a media type because it is the positional form with no elements
  // given. Null is not, since an entry that is present must be a struct.
  expect_text_reads<Response>({
      {R"({"content": {"application/json": {}, "text/event-stream": {}, "x-a": []}})", "content",
       R"({"application/json":)" + read_text_as<MediaTypeDecl>("{}") + R"(,"text/event-stream":)" +
           read_text_as<MediaTypeDecl>("{}") + R"(,"x-a":)" + read_text_as<MediaTypeDecl>("[]") + "}"},
      {R"({"content": {"a": null}})", "",
       "error: invalid type: null, expected struct MediaTypeDecl at line 1 column 22"},
  });
  // Examples keep reference and value; summary and description are skipped. Repeating the example
  // name "e" replaces the entry in place, while repeating value inside one entry is an error. The
  // positional forms hold two elements for an example and three for an encoding, and the first
  // surplus element is reported at its opening character. In the encoding row the string "c" lands
  // in explode without a type error and the failure comes at "d", column 39. In the same way style
  // keeps the number 5 as given.
  expect_text_reads<MediaTypeDecl>({
      {"{}", "",
       R"({"sdk_method_name_tolvane":null,"sdk_method_name_vorn":null,"schema":null,"item_schema":null,)"
       R"("example":null,"examples":{},"encoding":{}})"},
      {R"({"schema": null})", "schema", "null"},
      {R"({"itemSchema": "string"})", "",
       "error: invalid type: string \"string\", expected struct Schema at line 1 column 23"},
      {R"({"schema": true})", "", "error: invalid type: boolean `true`, expected struct Schema at line 1 column 15"},
      {R"({"schema": null, "schema": {}})", "", "error: duplicate field `schema` at line 1 column 25"},
      {R"({"x-tolvane-sdk-method-name": "a", "x-vorn-sdk-method-name": "b"})", "sdk_method_name_vorn", R"("b")"},
      {R"({"x-vorn-sdk-method-name": ["a"]})", "",
       "error: invalid type: sequence, expected a string at line 1 column 27"},
      {R"({"examples": {"e": {"summary": "s", "value": {"v": 1}, "description": "d"}}})", "examples.e",
       R"({"reference":null,"value":{"v":1}})"},
      {R"({"examples": {"e": {"value": null}}})", "examples.e.value", "null"},
      {R"({"examples": {"e": ["#/components/examples/E"]}})", "examples.e",
       R"({"reference":"#/components/examples/E","value":null})"},
      {R"({"examples": {"e": ["r", 1, 2]}})", "", "error: trailing characters at line 1 column 29"},
      {R"({"examples": {"e": {"value": 1}, "f": {}, "e": {"value": 2}}})", "examples",
       R"({"e":{"reference":null,"value":2},"f":{"reference":null,"value":null}})"},
      {R"({"examples": {"e": {"value": 1, "value": 2}}})", "", "error: duplicate field `value` at line 1 column 39"},
      {R"({"examples": {"e": null}})", "",
       "error: invalid type: null, expected struct ParameterExample at line 1 column 23"},
      {R"({"encoding": {"file": {"contentType": "image/png", "headers": {"X": {}}}}})", "encoding",
       R"({"file":{"content_type":"image/png","style":null,"explode":null}})"},
      {R"({"encoding": {"f": {"style": "deepObject", "explode": true}}})", "encoding.f.style", R"("deepObject")"},
      {R"({"encoding": {"f": {"style": 5}}})", "encoding.f.style", "5"},
      {R"({"encoding": {"file": null}})", "",
       "error: invalid type: null, expected struct Encoding at line 1 column 26"},
      {R"({"encoding": {"file": ["a", "b", "c", "d"]}})", "", "error: trailing characters at line 1 column 39"},
      {R"({"encoding": null})", "", "error: invalid type: null, expected a map at line 1 column 17"},
  });
}

// Null is handled field by field. Tags and parameters reject it, servers turns it into an empty
// list, and security keeps null apart from []. That last difference must survive reading, because
// a consumer of the model could not recover it afterwards. The idempotent extension holds whatever
// JSON it is given with object keys in source order, so {"b": 1, "a": 2} is not sorted. In the
// positional form the third element goes to audiences_tolvane, not to the vorn field.
TEST(JsonTextPaths, Operations) {
  // A group name may be a string or an array of strings, and an array stays an array. The vorn
  // method name also takes both, but joins an array with commas, so ["a", "b"] becomes "a,b", and
  // refuses an empty one. When a group name matches neither form and is the last member, the
  // column is that of the closing brace: 7 stands at column 30 and the error says 31. With another
  // member after it, the column is the value's own end, 37. Streaming and pagination accept a
  // boolean or a mapping but no positional array, and an unknown format is an error, unlike an
  // unknown "in".
  expect_text_reads<Operation>({
      {"{}", "tags", "[]"},
      {"{}", "responses", "{}"},
      {"{}", "security", "null"},
      {R"({"tags": null})", "", "error: invalid type: null, expected a sequence at line 1 column 13"},
      {R"({"tags": [1]})", "", "error: invalid type: integer `1`, expected a string at line 1 column 11"},
      {R"({"servers": null})", "servers", "[]"},
      {R"({"parameters": null})", "", "error: invalid type: null, expected a sequence at line 1 column 19"},
      {R"({"security": null})", "security", "null"},
      {R"({"security": []})", "security", "[]"},
      {R"({"x-tolvane-idempotent": null})", "idempotent_tolvane", "null"},
      {R"({"x-tolvane-idempotent": false})", "idempotent_tolvane", "false"},
      {R"({"x-tolvane-idempotent": {"b": 1, "a": 2}})", "idempotent_tolvane", R"({"b":1,"a":2})"},
      {R"({"x-tolvane-ignore": true, "x-vorn-ignore": false})", "ignore_vorn", "false"},
      {R"({"summary": null, "summary": "s"})", "", "error: duplicate field `summary` at line 1 column 27"},
      {R"({"deprecated": true})", "", read_text_as<Operation>("{}")},
      {R"(["op", ["t"], ["a"]])", "operation_id", R"("op")"},
      {R"(["op", ["t"], ["a"]])", "audiences_tolvane", R"(["a"])"},
      {R"(["op", ["t"], ["a"]])", "audiences_vorn", "null"},
      {R"({"x-tolvane-sdk-group-name": "g"})", "sdk_group_name_tolvane", R"("g")"},
      {R"({"x-tolvane-sdk-group-name": ["a", "b"]})", "sdk_group_name_tolvane", R"(["a","b"])"},
      {R"({"x-tolvane-sdk-group-name": []})", "sdk_group_name_tolvane", "[]"},
      {R"({"x-tolvane-sdk-group-name": 7})", "",
       "error: data did not match any variant of untagged enum SdkGroupName at line 1 column 31"},
      {R"({"x-tolvane-sdk-group-name": ["a", 1], "summary": "s"})", "",
       "error: data did not match any variant of untagged enum SdkGroupName at line 1 column 37"},
      {R"({"x-tolvane-sdk-group-name": {}})", "",
       "error: data did not match any variant of untagged enum SdkGroupName at line 1 column 32"},
      {R"({"x-tolvane-sdk-group-name": true})", "",
       "error: data did not match any variant of untagged enum SdkGroupName at line 1 column 34"},
      {R"({"x-vorn-sdk-method-name": "a"})", "sdk_method_name_vorn", R"("a")"},
      {R"({"x-vorn-sdk-method-name": ["a", "b"]})", "sdk_method_name_vorn", R"("a,b")"},
      {R"({"x-vorn-sdk-method-name": []})", "",
       "error: invalid length 0, expected a method name: a string, or a sequence of strings at line 1 column 29"},
      {R"({"x-vorn-sdk-method-name": {"a": "b"}})", "",
       "error: invalid type: map, expected a method name: a string, or a sequence of strings at line 1 column 27"},
      {R"({"x-vorn-sdk-method-name": 5})", "",
       "error: invalid type: integer `5`, expected a method name: a string, or a sequence of strings at line 1"
       " column 28"},
      {R"({"x-vorn-sdk-method-name": [1]})", "",
       "error: invalid type: integer `1`, expected a string at line 1 column 29"},
      {R"({"x-vorn-sdk-method-name": x})", "", "error: expected value at line 1 column 28"},
      {R"({"x-tolvane-streaming": true})", "streaming_tolvane", "true"},
      {R"({"x-tolvane-streaming": {}})", "streaming_tolvane",
       R"({"format":null,"response":null,"response_stream":null,"stream_condition":null,"terminator":null})"},
      {R"({"x-tolvane-streaming": "yes"})", "",
       "error: invalid type: string \"yes\", expected a boolean or a streaming mapping at line 1 column 29"},
      {R"({"x-tolvane-streaming": [true]})", "",
       "error: invalid type: sequence, expected a boolean or a streaming mapping at line 1 column 24"},
      {R"({"x-tolvane-streaming": {"format": "SSE"}})", "",
       "error: unknown variant `SSE`, expected `sse` or `json` at line 1 column 40"},
      {R"({"x-tolvane-streaming": {"format": {"SSE": null}}})", "",
       "error: unknown variant `SSE`, expected `sse` or `json` at line 1 column 41"},
      {R"({"x-tolvane-streaming": {"format": {"json": null}}})", "streaming_tolvane.format", R"("Json")"},
      {R"({"x-tolvane-streaming": {"format": {"json": 1}}})", "",
       "error: invalid type: integer `1`, expected unit at line 1 column 45"},
      {R"({"x-tolvane-streaming": {"format": 1}})", "", "error: expected value at line 1 column 36"},
      {R"({"x-tolvane-streaming": {"format": null}})", "streaming_tolvane.format", "null"},
      {R"({"x-tolvane-streaming": {"response": "string"}})", "",
       "error: invalid type: string \"string\", expected struct Schema at line 1 column 45"},
      {R"({"x-tolvane-streaming": {"terminator": "[DONE]", "other": {"a": [1, 2]}}})", "streaming_tolvane.terminator",
       R"("[DONE]")"},
      {R"({"x-tolvane-streaming": {"other": [1, }})", "", "error: expected value at line 1 column 39"},
      {R"({"x-tolvane-streaming": {"terminator": "a", "terminator": "b"}})", "",
       "error: duplicate field `terminator` at line 1 column 56"},
      {R"({"x-vorn-pagination": true})", "pagination_vorn", "true"},
      {R"({"x-vorn-pagination": {}})", "pagination_vorn",
       R"({"cursor":null,"next_cursor":null,"results":null,"offset":null})"},
      {R"({"x-vorn-pagination": []})", "",
       "error: invalid type: sequence, expected a pagination contract, or a boolean taking the document's root "
       "contract at line 1 column 22"},
      {R"({"x-vorn-pagination": "cursor"})", "",
       "error: invalid type: string \"cursor\", expected a pagination contract, or a boolean taking the "
       "document's root contract at line 1 column 30"},
      {R"({"x-vorn-pagination": {"cursor": "c", "results": "r", "limit": 5}})", "pagination_vorn",
       R"({"cursor":"c","next_cursor":null,"results":"r","offset":null})"},
      {R"({"x-vorn-pagination": {"cursor": 1}})", "",
       "error: invalid type: integer `1`, expected a string at line 1 column 34"},
      {R"({"x-vorn-pagination": {"cursor": "a", "cursor": "b"}})", "",
       "error: duplicate field `cursor` at line 1 column 46"},
  });
}

// Responses drop "x-" keys by the same rule as paths: "x-a" and "x-" go, "x" and "X-b" stay, and a
// dropped value must still parse. A repeated "200" takes the last description but keeps its place
// before "404". The responses object itself has no positional form, so [] is an error, whereas a
// single response may be written as ["#/r"], which fills the reference.
TEST(JsonTextPaths, RequestBodiesAndResponses) {
  // A null requestBody on an operation means there is none, while {} gives a body with its fields
  // at their defaults. The last three flags in that dump are false for a body read directly from
  // an operation. In [null, true] the null fills reference and true fills required, which pins the
  // order of the first two positional fields.
  expect_text_reads<Operation>({
      {R"({"responses": {}})", "responses", "{}"},
      {R"({"responses": null})", "",
       "error: invalid type: null, expected an OpenAPI responses object at line 1 column 18"},
      {R"({"responses": []})", "",
       "error: invalid type: sequence, expected an OpenAPI responses object at line 1 column 14"},
      {R"({"responses": {"200": {"description": "ok"}, "x-a": {"description": "no"}, "x-": 1, "x": {}, "X-b": {}}})",
       "responses",
       R"({"200":{"reference":null,"description":"ok","content":{}},"x":{"reference":null,"description":null,)"
       R"("content":{}},"X-b":{"reference":null,"description":null,"content":{}}})"},
      {R"({"responses": {"x-a": [}})", "", "error: expected value at line 1 column 24"},
      {R"({"responses": {"200": {"description": "a"}, "404": {}, "200": {"description": "b"}}})", "responses",
       R"({"200":{"reference":null,"description":"b","content":{}},"404":{"reference":null,"description":null,)"
       R"("content":{}}})"},
      {R"({"responses": {"200": null}})", "",
       "error: invalid type: null, expected struct Response at line 1 column 26"},
      {R"({"responses": {"200": {"content": null}}})", "",
       "error: invalid type: null, expected a map at line 1 column 38"},
      {R"({"responses": {"200": {"headers": {"X": {}}}}})", "responses.200",
       R"({"reference":null,"description":null,"content":{}})"},
      {R"({"responses": {"200": ["#/r"]}})", "responses.200", R"({"reference":"#/r","description":null,"content":{}})"},
      {R"({"requestBody": null})", "request_body", "null"},
      {R"({"requestBody": {}})", "request_body",
       R"({"reference":null,"required":null,"description":null,"content":{},"from_component":false,"all_of_unwrapped":false,"shape_admitted":false})"},
      {R"({"requestBody": {"required": "true"}})", "",
       "error: invalid type: string \"true\", expected a boolean at line 1 column 35"},
      {R"({"requestBody": [null, true]})", "request_body.required", "true"},
      {R"({"requestBody": [null, true]})", "request_body.reference", "null"},
      {R"({"requestBody": 1})", "",
       "error: invalid type: integer `1`, expected struct RequestBody at line 1 column 17"},
  });
  // Under components the same null is an error. There the request body is a map entry, which must
  // be a struct, and not an optional field of an operation. The column, 43, is the last letter of
  // null.
  expect_document_reads({
      {R"({"components": {"requestBodies": {"a": null}}})", "",
       "error: invalid type: null, expected struct RequestBody at line 1 column 43"},
  });
}

}  // namespace
}  // namespace tolvane::openapi
