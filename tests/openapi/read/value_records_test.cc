// The records read from value trees, family by family: the shapes each accepts, its positional form and the
// rules of its own (skipped extension keys, lenient schema fields, method names, global headers...).
#include <gtest/gtest.h>

#include "openapi/read/document_value_reader.h"
#include "openapi/read/operation_value_readers.h"
#include "openapi/read/schema_value_readers.h"
#include "openapi/read/security_value_readers.h"
#include "value_test_support.h"

namespace tolvane::openapi {
namespace {

using value_testing::expect_value_reads;
using value_testing::json_of;
using value_testing::read_with;

// Builds the text of a JSON array from count copies of element, plus last when it is given:
// array_of(1, "null", "5") yields [null, 5] and array_of(0, "null") yields []. The pieces are
// pasted in as they stand, so each must already be valid JSON text, quotes included.
std::string array_of(std::size_t count, const std::string& element, const std::string& last = "") {
  std::string text = "[";
  // The separator goes in front of an element, not after it, so the first copy gets none and no
  // trailing comma is left to make the JSON invalid.
  for (std::size_t i = 0; i < count; ++i) text += (i ? ", " : "") + element;
  // An empty last means no extra element. With a count of 0 the comma is dropped too, so last
  // alone gives [5] and not [, 5].
  if (!last.empty()) text += (count ? ", " : "") + last;
  return text + "]";
}

// Each row holds the JSON to read, a path into the record and the expected rendering at that path.
// Dots step into fields, map keys and list indexes, so one_of.0.title is the title of the first
// branch; an empty path renders the whole value, and a #keys suffix lists a map's keys in order.
// Rows that expect a failure leave the path empty and give the full message after "error: ", so
// rewording a reader's message breaks them.
TEST(ValueTreeSchema, ShapesAndLenientFields) {
  // Nested schemas are more forgiving than the root: a bare string is shorthand for its type, and
  // an array or number marks that entry malformed instead of failing the read. In $defs, the 3
  // under B only marks B, but the bad nullable inside B empties the whole map, A included. A
  // required array keeps its strings, a plain string gives an empty list, and true or {} gives
  // Unlisted. Branches of a oneOf object are ordered by numeric key, so "0" precedes "1" although
  // it is written second. By contrast enum, title and the length limits stop the read on a wrong
  // type.
  expect_value_reads<RecordOf<Schema>>(&read_schema_from_value, {
      {"null", "", "error: invalid type: null, expected struct Schema"},
      {R"("string")", "", "error: invalid type: string \"string\", expected struct Schema"},
      {array_of(52, "null"), "", "error: invalid length 52, expected fewer elements in array"},
      {array_of(1, "null", "5") + "", "", "error: invalid type: integer `5`, expected a string"},
      {R"(["#/components/schemas/Pet"])", "reference", R"("#/components/schemas/Pet")"},
      {R"({"properties": {}})", "properties.declared", "true"},
      {R"({"properties": []})", "", "error: invalid type: sequence, expected a map"},
      {R"({"properties": {"a": "string", "b": true, "c": null, "d": [], "e": {}}})", "properties.values.a.ty",
       R"("string")"},
      {R"({"properties": {"a": "string", "b": true, "c": null, "d": [], "e": {}}})", "properties.values.d.malformed",
       "true"},
      {R"({"properties": {"a": "string", "b": true, "c": null, "d": [], "e": {}}})", "properties.values.e.malformed",
       "false"},
      {R"({"items": "integer"})", "items.ty", R"("integer")"},
      {R"({"items": [{"type": "string"}]})", "items.malformed", "true"},
      {R"({"required": ["a", 1, "b"]})", "required", R"(["a","b"])"},
      {R"({"required": "a"})", "required", "[]"},
      {R"({"required": true})", "required", R"("Unlisted")"},
      {R"({"required": {}})", "required", R"("Unlisted")"},
      {R"({"$defs": {"A": {"title": "a"}, "B": 3}})", "defs.B.malformed", "true"},
      {R"({"$defs": {"A": {"title": "a"}, "B": {"nullable": "yes"}}})", "defs", "{}"},
      {R"({"$defs": "x"})", "defs", "{}"},
      {R"({"enum": "a"})", "", "error: invalid type: string \"a\", expected a sequence"},
      {R"({"examples": "a"})", "examples", R"(["a"])"},
      {R"({"examples": {"one": {"value": {"k": 1}}}})", "examples", R"([{"k":1}])"},
      {R"({"examples": {"a": {"value": 1, "summary": "s"}, "b": 2, "c": {"summary": "s"}}})", "examples",
       "[1,2,null]"},
      {R"({"deprecated": "true"})", "deprecated", "false"},
      {R"({"deprecated": 1})", "deprecated", "false"},
      {R"({"deprecated": true})", "deprecated", "true"},
      {R"({"$dynamicRef": 0, "$recursiveRef": {}})", "dynamic_ref", "true"},
      {R"({"x-tolvane-type": "Literal<true>"})", "type_tolvane", R"("Unsupported")"},
      {R"({"x-tolvane-type": "literal<false>"})", "type_tolvane", R"("False")"},
      {R"({"x-vorn-type": 1})", "", "error: invalid type: integer `1`, expected a string"},
      {R"({"minLength": 2.0})", "", "error: invalid type: floating point `2.0`, expected u64"},
      {R"({"maxLength": "3"})", "", "error: invalid type: string \"3\", expected u64"},
      {R"({"minLength": 2})", "min_length", "2"},
      {R"({"title": 1e300})", "", "error: invalid type: floating point `1e+300`, expected a string"},
      {R"({"title": 0.000001})", "", "error: invalid type: floating point `1e-6`, expected a string"},
      {R"({"title": 2.50})", "", "error: invalid type: floating point `2.5`, expected a string"},
      {R"({"Title": 5, "TYPE": [1]})", "title", "null"},
      {R"({"default": false})", "default", "false"},
      {R"({"default": {"b": 1, "a": 2}})", "default", R"({"b":1,"a":2})"},
      {R"({"type": ["string", "null"]})", "ty", R"(["string","null"])"},
      {R"({"type": [1]})", "", "error: data did not match any variant of untagged enum TypeField"},
      {R"({"additionalProperties": false})", "additional_properties", "false"},
      {R"({"additionalProperties": 1})", "",
       "error: data did not match any variant of untagged enum AdditionalProperties"},
      {R"({"oneOf": {"1": {"title": "b"}, "0": {"title": "a"}}})", "one_of.0.title", R"("a")"},
      {R"({"oneOf": {"x": {}}})", "", "error: composition map key x is not a non-negative integer"},
      {R"({"discriminator": "kind"})", "", "error: invalid type: string \"kind\", expected struct Discriminator"},
      {R"({"discriminator": ["kind", {}, null, null, 5]})", "",
       "error: invalid length 5, expected fewer elements in array"},
      {R"({"x-tolvane-enum": []})", "", "error: invalid type: sequence, expected a map"},
      {R"({"x-tolvane-enum": {"a": ["A", "d", "x"]}})", "",
       "error: invalid length 3, expected fewer elements in array"},
      {R"({"x-tolvane-enum": {}})", "enum_names_tolvane", "{}"},
  });
  // Here null and arrays yield a malformed schema, whereas read_schema_from_value rejects null and
  // takes an array as the positional form. The leniency covers only the outer shape: once the
  // value is an object, a bad field such as a numeric type is still an error.
  expect_value_reads<MaybeSchemaKind>(&read_maybe_schema_from_value, {
      {"null", "malformed", "true"},
      {"[1]", "malformed", "true"},
      {R"("number")", "ty", R"("number")"},
      {R"({"type": 5})", "", "error: data did not match any variant of untagged enum TypeField"},
  });
  // A type field must be a string or a list of strings. Null matches neither form, while the empty
  // list below matches the second with nothing in it.
  EXPECT_EQ(read_with<TypeFieldKind>(&read_type_field_from_value, "null"),
            "error: data did not match any variant of untagged enum TypeField");
  EXPECT_EQ(read_with<TypeFieldKind>(&read_type_field_from_value, "[]"), "[]");
  // These three readers hand back their result directly, so unusable input shows up as a fallback
  // value. The numeric type inside A would be an error in a plain schema read; here it leaves the
  // map empty.
  EXPECT_EQ(read_lenient_defs_from_value(json_of(R"({"A": {"type": 5}})")).size(), 0u);
  EXPECT_EQ(read_examples_from_value(json_of("null")).size(), 0u);
  // A number counts as unlisted, as true and {} do in the rows above. That state differs from an
  // empty list, which is what a plain string gives.
  EXPECT_TRUE(read_required_list_from_value(json_of("1")) == RequiredList::unlisted());
}

// Security records are strict at every depth: a wrong type inside one flow fails the whole scheme,
// with the message of the innermost reader.
TEST(ValueTreeSecurity, SchemesFlowsAndRequirements) {
  // The positional form starts with reference, type and scheme, so ["#/x", "http", "bearer"] fills
  // those three and leaves the rest at their defaults. The scheme is matched to a known value,
  // hence bearer comes out as Bearer. Scopes keep the order in which they were written, write
  // before read, so the map must not sort its keys.
  expect_value_reads<RecordOf<SecurityScheme>>(&read_security_scheme_from_value, {
      {R"({"type": "apiKey", "in": "header", "name": "X-Key"})", "name", R"("X-Key")"},
      {R"(["#/x", "http", "bearer"])", "scheme", R"("Bearer")"},
      {R"(["#/x", "http", "bearer"])", "reference", R"("#/x")"},
      {R"([null, "http", null, null, null, null, null, null, null, null, null, null, null, null, {}])", "",
       "error: invalid length 15, expected fewer elements in array"},
      {R"({"flows": {"implicit": {"authorizationUrl": "u", "scopes": {"write": "w", "read": "r"}}}})",
       "flows.implicit.scopes", R"({"write":"w","read":"r"})"},
      {R"({"flows": "x"})", "", "error: invalid type: string \"x\", expected struct OAuthFlows"},
      {R"({"flows": {"password": 1}})", "", "error: invalid type: integer `1`, expected struct OAuthFlow"},
      {R"({"flows": [null, null, null, null, null]})", "", "error: invalid length 5, expected fewer elements in array"},
      {R"({"flows": {"implicit": [{}, 1]}})", "", "error: invalid length 2, expected fewer elements in array"},
      {R"({"flows": {"implicit": {"scopes": []}}})", "", "error: invalid type: sequence, expected a map"},
  });
  using Requirements = Opt<List<SecurityRequirementKind>>;
  // An empty list and a list holding one empty requirement must stay distinct, because OpenAPI
  // gives them different meanings: [] declares no requirement at all, while {} is an alternative
  // that is met without credentials. The order of the alternatives and of the scopes within them
  // is kept.
  expect_value_reads<Requirements>(&read_security_requirements_from_value, {
      {"[]", "", "[]"},
      {"[{}]", "", "[{}]"},
      {R"([{"oauth": ["read", "write"]}, {"key": []}])", "", R"([{"oauth":["read","write"]},{"key":[]}])"},
      {R"([[]])", "", "error: invalid type: sequence, expected a map"},
      {R"({})", "", "error: invalid type: map, expected a sequence"},
      {R"([{"oauth": [1]}])", "", "error: invalid type: integer `1`, expected a string"},
  });
}

TEST(ValueTreeComponents, BlockAndMaps) {
  // Keys the record does not hold, such as headers and links, are passed over whatever their
  // value. Inside schemas every key names a schema, so x-internal is kept, unlike the x- keys
  // under paths and responses. The first position is the schemas map and takes no null: leaving
  // the key out gives an empty map, but [null] is an error.
  expect_value_reads<RecordOf<Components>>(&read_components_from_value, {
      {R"({"headers": 5, "links": null})", "schemas", "{}"},
      {R"({"schemas": {"B": {}, "A": {}}})", "schemas#keys", R"(["B","A"])"},
      {R"({"schemas": {"x-internal": {}}})", "schemas.x-internal.malformed", "false"},
      {R"({"schemas": []})", "", "error: invalid type: sequence, expected a map"},
      {R"([{"A": {}}])", "schemas.A.malformed", "false"},
      {array_of(7, "{}"), "", "error: invalid length 7, expected fewer elements in array"},
      {R"([null])", "", "error: invalid type: null, expected a map"},
      {"null", "", "error: invalid type: null, expected struct Components"},
  });
}

TEST(ValueTreePaths, PathItemsAndOperations) {
  // Only the fields shown in the rendered row are read, so options, trace or servers may hold any
  // type, and GET in capitals is not taken for get. The positional order is the rendered order:
  // reference, six methods from get to head, then parameters as the eighth, so a ninth element is
  // too many. An empty $ref is kept as an empty string, not turned into null.
  expect_value_reads<RecordOf<PathItem>>(&read_path_item_from_value, {
      {"5", "", "error: invalid type: integer `5`, expected struct PathItem"},
      {R"({"options": 1, "trace": 2, "summary": 3, "description": 4, "servers": 5, "GET": {}})", "",
       R"({"reference":null,"get":null,"post":null,"put":null,"delete":null,"patch":null,"head":null,)"
       R"("parameters":[]})"},
      {R"({"post": {}})", "post.tags", "[]"},
      {R"({"get": {"tags": [1]}})", "", "error: invalid type: integer `1`, expected a string"},
      {R"([null, null, null, null, null, null, null, [], {}])", "",
       "error: invalid length 9, expected fewer elements in array"},
      {R"({"parameters": [{"name": "id", "in": "path"}], "$ref": ""})", "reference", R"("")"},
  });
  // The second position is tags, which must be a list; that is why 28 nulls fail on a type while
  // [null] alone reads and leaves tags empty. In responses, keys starting with lower-case x- are
  // skipped before their value is looked at, so "x-internal": 5 and even a bare "x-" pass. The
  // test is case-sensitive: X-Foo is read as a response and its 5 is refused.
  expect_value_reads<RecordOf<Operation>>(&read_operation_from_value, {
      {"true", "", "error: invalid type: boolean `true`, expected struct Operation"},
      {"null", "", "error: invalid type: null, expected struct Operation"},
      {array_of(28, "null"), "", "error: invalid type: null, expected a sequence"},
      {"[null]", "tags", "[]"},
      {R"([null, ["a"]])", "tags", R"(["a"])"},
      {R"({"x-vorn-ignore": true})", "ignore_vorn", "true"},
      {R"({"x-tolvane-ignore": 1})", "", "error: invalid type: integer `1`, expected a boolean"},
      {R"({"x-tolvane-audiences": []})", "audiences_tolvane", "[]"},
      {R"({"x-tolvane-sdk-group-name": ["a", "b"]})", "sdk_group_name_tolvane", R"(["a","b"])"},
      {R"({"x-tolvane-sdk-group-name": 5})", "",
       "error: data did not match any variant of untagged enum SdkGroupName"},
      {R"({"responses": {"200": {"description": "OK"}, "x-internal": 5}})", "responses",
       R"({"200":{"reference":null,"description":"OK","content":{}}})"},
      {R"({"responses": {"404": {}, "200": []}})", "responses#keys", R"(["404","200"])"},
      {R"({"responses": {"X-Foo": 5}})", "", "error: invalid type: integer `5`, expected struct Response"},
      {R"({"responses": {"x-": 5}})", "responses", "{}"},
      {R"({"responses": []})", "", "error: invalid type: sequence, expected an OpenAPI responses object"},
  });
  // 28 fields that suit them read; a 29th element is one too many.
  std::string all = R"([null, [], null, null, null, null, null, null, null, null, null, null, null, null, null, )"
                    R"(null, null, null, null, null, null, null, null, [], null, null, {}, null)";
  // The text in all is left without its closing bracket so that each call can end it differently.
  // Positions 2, 24 and 27 hold containers and the others null; a field added to or moved within
  // the record shifts these positions, and this string must follow.
  EXPECT_EQ(read_with<RecordOf<Operation>>(&read_operation_from_value, all + "]", "tags"), "[]");
  EXPECT_EQ(read_with<RecordOf<Operation>>(&read_operation_from_value, all + ", 1]"),
            "error: invalid length 29, expected fewer elements in array");
  // A list does not drop or default a null element; the element reader's own error is returned for
  // the whole list.
  EXPECT_EQ(read_with<List<RecordOf<Parameter>>>(&read_parameter_list_from_value, "[null]"),
            "error: invalid type: null, expected struct Parameter");
}

TEST(ValueTreeParameters, ParametersContentExamplesAndEncodings) {
  // A missing name reads as an empty string, but a missing location as null. The parameter's own
  // schema follows the lenient rules, so "string" is shorthand and 5 is malformed, while a schema
  // under content must be a real record and refuses the same shorthand. Unlike a schema's
  // deprecated, required takes only a boolean. The tolvane and vorn ignore flags are stored apart:
  // false in one stays false even when the other is true.
  expect_value_reads<RecordOf<Parameter>>(&read_parameter_from_value, {
      {"{}", "name", R"("")"},
      {R"({"Name": "a", "IN": "query"})", "location", "null"},
      {R"({"required": "true"})", "", "error: invalid type: string \"true\", expected a boolean"},
      {R"({"example": 0})", "example", "0"},
      {R"({"example": {"b": 1, "a": 2}})", "example", R"({"b":1,"a":2})"},
      {R"({"schema": "string"})", "schema.ty", R"("string")"},
      {R"({"schema": 5})", "schema.malformed", "true"},
      {R"({"content": {"text/plain": {}, "application/json": {}}})", "content#keys",
       R"(["text/plain","application/json"])"},
      {R"({"content": {"a": {"schema": "string"}}})", "",
       "error: invalid type: string \"string\", expected struct Schema"},
      {R"({"examples": {"one": {"value": 1, "summary": "s"}}})", "examples.one", R"({"reference":null,"value":1})"},
      {R"({"examples": {"one": 5}})", "", "error: invalid type: integer `5`, expected struct ParameterExample"},
      {R"({"content": {"a": {"encoding": {"file": {"contentType": "image/png", "headers": {}}}}}})",
       "content.a.encoding.file", R"({"content_type":"image/png","style":null,"explode":null})"},
      {R"(["#/p", "id", "query"])", "location", R"("Query")"},
      {R"([null, "n", null, null, null, null, null, null, {}, null, {}, null, null, null, null, null, null, null, )"
       R"(null, null])", "", "error: invalid length 20, expected fewer elements in array"},
      {R"({"content": {"a": [null, null, null, null, null, {}, {}, 0]}})", "",
       "error: invalid length 8, expected fewer elements in array"},
      {R"({"examples": {"e": ["#/e", 1, 2]}})", "", "error: invalid length 3, expected fewer elements in array"},
      {R"({"x-tolvane-ignore": false, "x-vorn-ignore": true})", "ignore_tolvane", "false"},
  });
}

TEST(ValueTreeBodies, RequestBodiesAndResponses) {
  // Key matching is exact, so Content with a capital is an unknown key and its 2 is never read as
  // a map; content then stays empty.
  expect_value_reads<RecordOf<RequestBody>>(&read_request_body_from_value, {
      {"true", "", "error: invalid type: boolean `true`, expected struct RequestBody"},
      {R"([null, null, null, {}, 1])", "", "error: invalid length 5, expected fewer elements in array"},
      {R"({"headers": 1, "Content": 2})", "content", "{}"},
      {R"({"$ref": "#/b", "description": null})", "reference", R"("#/b")"},
  });
  // The last row has two errors, a number where the reference belongs and a fourth element. The
  // type error is the one reported, which fixes the order: elements are read first, and the length
  // is checked only once they have all been accepted.
  expect_value_reads<RecordOf<Response>>(&read_response_from_value, {
      {R"(["#/components/responses/R", "found"])", "description", R"("found")"},
      {R"([null, null, {}, 1])", "", "error: invalid length 4, expected fewer elements in array"},
      {R"([1, null, {}, 9])", "", "error: invalid type: integer `1`, expected a string"},
  });
}

TEST(ValueTreeOperationExtensions, MethodNamesPaginationStreamingAndServers) {
  using MethodName = Opt<MethodNameKind>;
  // A list of names is joined with commas, so ["list", "all"] gives list,all. Nothing is trimmed
  // or dropped: an empty second name leaves "a," and a single space survives. Null means no name,
  // whereas an empty list is an error, since there would be nothing to join.
  expect_value_reads<MethodName>(&read_method_name_from_value, {
      {R"(["list", "all"])", "", R"("list,all")"},
      {R"(["a", ""])", "", R"("a,")"},
      {R"(" ")", "", R"(" ")"},
      {"null", "", "null"},
      {R"(["a", 1])", "", "error: invalid type: integer `1`, expected a string"},
      {"[]", "", "error: invalid length 0, expected a method name: a string, or a sequence of strings"},
      {R"({"a": "b"})", "", "error: invalid type: map, expected a method name: a string, or a sequence of strings"},
  });
  using Declared = Opt<DeclaredPaginationKind>;
  // The shared tail of the two shape errors below. Those rows wrap their first half in std::string
  // because two C strings cannot be joined with +.
  constexpr const char* kPaginationExpected =
      "expected a pagination contract, or a boolean taking the document's root contract";
  // An empty object is a contract with every field null, not the same as false. Keys are matched
  // in their exact spelling, so nextCursor is ignored and next_cursor stays null. An array is
  // refused here, though the document's root pagination accepts one and in turn refuses a boolean.
  expect_value_reads<Declared>(&read_declared_pagination_from_value, {
      {"false", "", "false"},
      {"{}", "", R"({"cursor":null,"next_cursor":null,"results":null,"offset":null})"},
      {R"({"nextCursor": "c"})", "next_cursor", "null"},
      {R"({"cursor": null, "results": "data"})", "results", R"("data")"},
      {R"({"cursor": 1})", "", "error: invalid type: integer `1`, expected a string"},
      {R"(["c"])", "", std::string("error: invalid type: sequence, ") + kPaginationExpected},
      {R"("true")", "", std::string("error: invalid type: string \"true\", ") + kPaginationExpected},
  });
  Pagination contract;
  // The reader fills the caller's contract and returns a status. The unknown limit is ignored, so
  // its number causes no error. ASSERT ends the test on failure, before the offset is compared.
  ASSERT_FALSE(read_pagination_from_object(json_of(R"({"offset": "o", "limit": 5})"), contract).failed());
  EXPECT_EQ(contract.offset, "o");
  using StreamingField = Opt<StreamingKind>;
  // Beside a boolean, only an object is taken, so [] is refused at this level. The response inside
  // it is a full schema record: it takes the positional form, where ["#/s"] sets the reference,
  // but not the bare string shorthand. A null response counts as absent.
  expect_value_reads<StreamingField>(&read_streaming_from_value, {
      {"true", "", "true"},
      {"{}", "terminator", "null"},
      {R"({"response": null, "terminator": "[DONE]"})", "terminator", R"("[DONE]")"},
      {R"({"response": "string"})", "", "error: invalid type: string \"string\", expected struct Schema"},
      {R"({"response": ["#/s"]})", "response.reference", R"("#/s")"},
      {R"("sse")", "", "error: invalid type: string \"sse\", expected a boolean or a streaming mapping"},
      {"[]", "", "error: invalid type: sequence, expected a boolean or a streaming mapping"},
  });
  using Servers = List<RecordOf<Server>>;
  // Null reads as an empty list, but any other value that is not a sequence is an error. A server
  // without a url gets an empty string. The default-url extensions keep whatever JSON they hold,
  // so 3 stays a number. A variable keeps only its default, empty when missing, and drops its
  // enum; since that is its one field, ["a"] reads and ["a", "b"] is too long.
  expect_value_reads<Servers>(&read_server_list_from_value, {
      {"null", "", "[]"},
      {"{}", "", "error: invalid type: map, expected a sequence"},
      {"[{}]", "0", R"({"url":"","description":null,"variables":{},"server_name_tolvane":null,)"
                    R"("server_name_vorn":null,"default_url_tolvane":null,"default_url_vorn":null})"},
      {R"([["/v1"]])", "0.url", R"("/v1")"},
      {R"([["/v1", null, {}, null, null, null, null, 0]])", "",
       "error: invalid length 8, expected fewer elements in array"},
      {R"([{"url": "/", "x-vorn-default-url": 3}])", "0.default_url_vorn", "3"},
      {R"([{"variables": {"region": {"default": "eu", "enum": ["eu"]}, "e": {}}}])", "0.variables",
       R"({"region":{"default":"eu"},"e":{"default":""}})"},
      {R"([{"variables": {"v": "x"}}])", "", "error: invalid type: string \"x\", expected struct ServerVariable"},
      {R"([{"variables": {"v": ["a"]}}])", "0.variables.v.default", R"("a")"},
      {R"([{"variables": {"v": ["a", "b"]}}])", "", "error: invalid length 2, expected fewer elements in array"},
  });
}

TEST(ValueTreeDocument, RootFields) {
  using Document = RecordOf<OpenApi>;
  // No root field is required, so {} and [] both read and leave info with empty strings. The
  // openapi version must be text, which makes an unquoted 3.1 an error, yet its content is not
  // checked. Under paths, keys starting with lower-case x- are skipped, so "x" and "X-a" remain;
  // webhooks have no such rule and try to read x-ext as a path item. Idempotency headers and sdk
  // variables keep their elements as raw JSON, so mixed types pass.
  expect_value_reads<Document>(&read_document_from_value, {
      {"{}", "info", R"({"title":"","version":""})"},
      {"[]", "components.schemas", "{}"},
      {"5", "", "error: invalid type: integer `5`, expected struct OpenApi"},
      {R"({"openapi": 3.1})", "", "error: invalid type: floating point `3.1`, expected a string"},
      {R"({"openapi": "any text"})", "openapi", R"("any text")"},
      {R"(["3.1.0"])", "openapi", R"("3.1.0")"},
      {R"(["3", null, null, null, null, {}, {}, {}, {}, null, null, [], null, null, null, null, null, null, 0])", "",
       "error: invalid length 19, expected fewer elements in array"},
      {R"({"Info": 5, "x-other": [1]})", "info", R"({"title":"","version":""})"},
      {R"({"paths": {"/a": {}, "x-ext": 5, "/b": {}}})", "paths#keys", R"(["/a","/b"])"},
      {R"({"paths": {"x": {}, "X-a": {}}})", "paths#keys", R"(["x","X-a"])"},
      {R"({"webhooks": {"/a": {}, "x-ext": 5}})", "", "error: invalid type: integer `5`, expected struct PathItem"},
      {R"({"info": ["t", "v", "x"]})", "", "error: invalid length 3, expected fewer elements in array"},
      {R"({"tags": [["a"]]})", "tags", R"([{"name":"a"}])"},
      {R"({"tags": [["a", "b"]]})", "", "error: invalid length 2, expected fewer elements in array"},
      {R"({"tags": ["a"]})", "", "error: invalid type: string \"a\", expected struct ApiTag"},
      {R"({"x-tolvane-pagination": {}})", "pagination_tolvane",
       R"({"cursor":null,"next_cursor":null,"results":null,"offset":null})"},
      {R"({"x-tolvane-pagination": ["c"]})", "pagination_tolvane.cursor", R"("c")"},
      {R"({"x-tolvane-pagination": true})", "", "error: invalid type: boolean `true`, expected struct Pagination"},
      {R"({"x-tolvane-pagination": [1]})", "", "error: invalid type: integer `1`, expected a string"},
      {R"({"x-tolvane-pagination": [null, null, null, null, null]})", "",
       "error: invalid length 5, expected fewer elements in array"},
      {R"({"x-tolvane-idempotency-headers": [1, "a"]})", "idempotency_headers_tolvane", R"([1,"a"])"},
      {R"({"x-vorn-base-path": 5})", "", "error: data did not match any variant of untagged enum BasePath"},
      {R"({"x-vorn-base-path": {"path": "/v1"}})", "base_path_vorn.path", R"("/v1")"},
      {R"({"x-tolvane-sdk-variables": {"a": null, "b": 1, "c": {}}})", "sdk_variables_tolvane",
       R"({"a":null,"b":1,"c":{}})"},
      {R"({"x-tolvane-sdk-variables": []})", "", "error: invalid type: sequence, expected a map"},
  });
  using Headers = Opt<List<RecordOf<GlobalHeaderExtension>>>;
  // Both fields are required, and header is checked first, so {} reports header as missing. The
  // positional form needs exactly two elements, with one message when it is too short and another
  // when it is too long. Since elements are read as they come, [[7]] fails on the type of 7 before
  // the missing second element is noticed.
  expect_value_reads<Headers>(&read_global_headers_from_value, {
      {"[]", "", "[]"},
      {"{}", "", "error: invalid type: map, expected a sequence"},
      {R"([{"name": "n"}])", "", "error: missing field `header`"},
      {R"([{}])", "", "error: missing field `header`"},
      {R"([{"header": "h"}])", "", "error: missing field `name`"},
      {R"([["h"]])", "", "error: invalid length 1, expected struct GlobalHeaderExtension with 2 elements"},
      {R"([[]])", "", "error: invalid length 0, expected struct GlobalHeaderExtension with 2 elements"},
      {R"([["h", "n", "x"]])", "", "error: invalid length 3, expected fewer elements in array"},
      {R"([[7]])", "", "error: invalid type: integer `7`, expected a string"},
      {R"([["h", "n"]])", "", R"([{"header":"h","name":"n"}])"},
  });
}

// The document that the enum-default probe builds around one schema reads whenever the schema does.
TEST(ValueTreeDocument, ProbeDocument) {
  OpenApi document;
  // The probe's default is one of its own enum values, and its x-vorn-enum entry is an object with
  // a name, so this also covers that form of the extension. A failed read ends the test here,
  // before the checks below look at a partly filled document.
  ASSERT_FALSE(read_document_from_value(json_of(R"({"openapi": "3.0.3", "components": {"schemas": )"
                                                R"({"EnumDefaultProbe": {"type": "string", "enum": ["a"],)"
                                                R"( "default": "a", "x-vorn-enum": {"a": {"name": "A"}}}}}})"),
                                        document)
                   .failed());
  EXPECT_EQ(document.openapi, "3.0.3");
  // Together with the contains check, a size of 1 shows that the probe schema is there and that
  // nothing was added beside it.
  ASSERT_EQ(document.components.schemas.size(), 1u);
  EXPECT_TRUE(document.components.schemas.contains("EnumDefaultProbe"));
  // Keys left out of the input must leave their fields unset: the optional holds no value and the
  // paths map has no entries.
  EXPECT_FALSE(document.date_scalars.has_value());
  EXPECT_TRUE(document.paths.empty());
}

}  // namespace
}  // namespace tolvane::openapi
