// The value-tree readers: what a null gives in every field that does not simply leave it absent, the named
// choices, which of two bad entries is reported, and the entry points' own rules.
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

// The reader is held as a function pointer, the form in which the other readers are handed to the
// helper; DocumentKind is the matching record kind.
constexpr auto read_document = &read_document_from_value;
using DocumentKind = RecordOf<OpenApi>;

// Null in every field whose null is not simply "absent": an error naming what the field expects, or the
// field's empty value. (The fields whose null is the missing key are covered for every record by the
// conformance suite.)
TEST(ValueTreeNulls, DocumentAndComponents) {
  // Each row gives the JSON input, the dotted path of the part to look at, and the expected dump
  // or an "error: " text. Error rows leave the path empty, as there is no result to look into. In
  // the pagination row the `x-tolvane-` and `x-vorn-` spellings fill separate fields, so a null in
  // the first stays null although the second is present. The last row shows that a null inside the
  // variables map is kept as a value.
  expect_value_reads<DocumentKind>(read_document, {
      {R"({"openapi": null})", "", "error: invalid type: null, expected a string"},
      {R"({"info": null})", "", "error: invalid type: null, expected struct Info"},
      {R"({"info": {"title": null}})", "", "error: invalid type: null, expected a string"},
      {R"({"components": null})", "", "error: invalid type: null, expected struct Components"},
      {R"({"paths": null})", "", "error: invalid type: null, expected an OpenAPI paths object"},
      {R"({"paths": {"/a": null}})", "", "error: invalid type: null, expected struct PathItem"},
      {R"({"webhooks": null})", "", "error: invalid type: null, expected a map"},
      {R"({"tags": null})", "", "error: invalid type: null, expected a sequence"},
      {R"({"tags": [null]})", "", "error: invalid type: null, expected struct ApiTag"},
      {R"({"tags": [{"name": null}]})", "", "error: invalid type: null, expected a string"},
      {R"({"servers": null})", "servers", "[]"},
      {R"({"security": null})", "security", "null"},
      {R"({"x-tolvane-pagination": null, "x-vorn-pagination": {}})", "pagination_tolvane", "null"},
      {R"({"x-tolvane-idempotency-headers": null})", "idempotency_headers_tolvane", "null"},
      {R"({"x-tolvane-global-headers": [null]})", "",
       "error: invalid type: null, expected struct GlobalHeaderExtension"},
      {R"({"x-tolvane-global-headers": [{"header": null, "name": "n"}]})", "",
       "error: invalid type: null, expected a string"},
      {R"({"x-tolvane-sdk-variables": {"a": null}})", "sdk_variables_tolvane", R"({"a":null})"},
  });
  // The message does not say which map was null, so the map's name is streamed into the failure
  // output. The first pass reads {"schemas": null}.
  for (const char* map : {"schemas", "parameters", "responses", "requestBodies", "examples", "securitySchemes"}) {
    EXPECT_EQ(read_with<RecordOf<Components>>(&read_components_from_value, std::string("{\"") + map + "\": null}"),
              "error: invalid type: null, expected a map")
        << map;
  }
  // One level further down, the error names the record that the entry should have been, no longer
  // a map.
  expect_value_reads<RecordOf<Components>>(&read_components_from_value, {
      {R"({"schemas": {"Pet": null}})", "", "error: invalid type: null, expected struct Schema"},
      {R"({"parameters": {"p": null}})", "", "error: invalid type: null, expected struct Parameter"},
      {R"({"responses": {"r": null}})", "", "error: invalid type: null, expected struct Response"},
      {R"({"requestBodies": {"b": null}})", "", "error: invalid type: null, expected struct RequestBody"},
      {R"({"examples": {"e": null}})", "", "error: invalid type: null, expected struct ParameterExample"},
      {R"({"securitySchemes": {"s": null}})", "", "error: invalid type: null, expected struct SecurityScheme"},
  });
}

TEST(ValueTreeNulls, PathItemsOperationsAndTheirParts) {
  // A null method means the operation is absent, but the parameter list has no such reading and
  // must be a sequence.
  expect_value_reads<RecordOf<PathItem>>(&read_path_item_from_value, {
      {R"({"get": null})", "get", "null"},
      {R"({"parameters": null})", "", "error: invalid type: null, expected a sequence"},
      {R"({"parameters": [null]})", "", "error: invalid type: null, expected struct Parameter"},
  });
  // What a null means changes with depth. For `security`, null leaves the field unset, [null]
  // fails because a requirement must be a map, and [{"oauth": null}] fails because its scopes must
  // be a sequence. Likewise `requestBody` may be null but the `content` inside it may not. A
  // streaming object whose members are null is still present, and dumps as five null members
  // instead of a single null.
  expect_value_reads<RecordOf<Operation>>(&read_operation_from_value, {
      {R"({"tags": null})", "", "error: invalid type: null, expected a sequence"},
      {R"({"parameters": null})", "", "error: invalid type: null, expected a sequence"},
      {R"({"responses": null})", "", "error: invalid type: null, expected an OpenAPI responses object"},
      {R"({"responses": {"200": null}})", "", "error: invalid type: null, expected struct Response"},
      {R"({"servers": null})", "servers", "[]"},
      {R"({"servers": [null]})", "", "error: invalid type: null, expected struct Server"},
      {R"({"security": null})", "security", "null"},
      {R"({"security": [{"oauth": null}]})", "", "error: invalid type: null, expected a sequence"},
      {R"({"security": [null]})", "", "error: invalid type: null, expected a map"},
      {R"({"requestBody": null})", "request_body", "null"},
      {R"({"requestBody": {"content": null}})", "", "error: invalid type: null, expected a map"},
      {R"({"x-tolvane-audiences": null, "x-vorn-audiences": []})", "audiences_tolvane", "null"},
      {R"({"x-tolvane-sdk-method-name": null})", "sdk_method_name_tolvane", "null"},
      {R"({"x-tolvane-streaming": {"format": null, "response": null}})", "streaming_tolvane",
       R"({"format":null,"response":null,"response_stream":null,"stream_condition":null,"terminator":null})"},
      {R"({"x-tolvane-pagination": null})", "pagination_tolvane", "null"},
      {R"({"x-tolvane-retries": null, "x-vorn-retries": 3})", "retries_tolvane", "null"},
  });
  // A null `in` leaves the location unset here, although the location reader itself refuses null,
  // as the ParameterLocation test shows. Within `content`, a null `schema` is absent, while a null
  // `examples` or `encoding` fails as a map.
  expect_value_reads<RecordOf<Parameter>>(&read_parameter_from_value, {
      {R"({"name": null})", "", "error: invalid type: null, expected a string"},
      {R"({"in": null})", "location", "null"},
      {R"({"schema": null})", "schema", "null"},
      {R"({"example": null})", "example", "null"},
      {R"({"content": null})", "", "error: invalid type: null, expected a map"},
      {R"({"examples": null})", "", "error: invalid type: null, expected a map"},
      {R"({"content": {"a": null}})", "", "error: invalid type: null, expected struct MediaTypeDecl"},
      {R"({"content": {"a": {"schema": null}}})", "content.a.schema", "null"},
      {R"({"content": {"a": {"examples": null}}})", "", "error: invalid type: null, expected a map"},
      {R"({"content": {"a": {"encoding": null}}})", "", "error: invalid type: null, expected a map"},
      {R"({"content": {"a": {"encoding": {"f": null}}}})", "", "error: invalid type: null, expected struct Encoding"},
  });
  // The description may be null; the content must be a map whenever its key is written.
  expect_value_reads<RecordOf<Response>>(&read_response_from_value, {
      {R"({"content": null})", "", "error: invalid type: null, expected a map"},
      {R"({"description": null})", "description", "null"},
  });
  // The leading plus turns the captureless lambda into a plain function pointer, matching the
  // other readers passed to this helper. The server is read through the list reader, so the value
  // is wrapped in an array of one element and the single result is taken out again.
  expect_value_reads<RecordOf<Server>>(+[](const json::Value& value, Server& out) {
    std::vector<Server> servers;
    json::Array one;
    one.push_back(value);
    ReadStatus status = read_server_list_from_value(json::Value::array(std::move(one)), servers);
    // On failure the local list is still empty, so calling front() without this check would be
    // undefined behaviour.
    if (!status.failed()) out = servers.front();
    return status;
  }, {
      {R"({"url": null})", "", "error: invalid type: null, expected a string"},
      {R"({"variables": null})", "", "error: invalid type: null, expected a map"},
      {R"({"variables": {"v": null}})", "", "error: invalid type: null, expected struct ServerVariable"},
      {R"({"variables": {"v": {"default": null}}})", "", "error: invalid type: null, expected a string"},
      {R"({"x-tolvane-server-name": null, "x-vorn-server-name": "s"})", "server_name_tolvane", "null"},
  });
}

TEST(ValueTreeNulls, SchemasAndSecuritySchemes) {
  // Many schema fields turn null into an empty value: `required` and `examples` give [],
  // `deprecated` gives false. `properties` also stays undeclared, as if its key were missing. `if`
  // is the opposite case, since its key being there is enough to make `conditional` true, even
  // with null. A null `enum` is unset, but [null] is a list holding one null value.
  expect_value_reads<RecordOf<Schema>>(&read_schema_from_value, {
      {R"({"type": null})", "ty", "null"},
      {R"({"properties": null})", "properties", R"({"values":{},"declared":false})"},
      {R"({"required": null})", "required", "[]"},
      {R"({"$defs": null})", "defs", "{}"},
      {R"({"examples": null})", "examples", "[]"},
      {R"({"deprecated": null})", "deprecated", "false"},
      {R"({"if": null})", "conditional", "true"},
      {R"({"items": null})", "items", "null"},
      {R"({"enum": null})", "enum_values", "null"},
      {R"({"enum": [null]})", "enum_values", "[null]"},
      {R"({"oneOf": null})", "one_of", "null"},
      {R"({"additionalProperties": null})", "additional_properties", "null"},
      {R"({"x-tolvane-enum": null})", "enum_names_tolvane", "null"},
      {R"({"discriminator": null})", "discriminator", "null"},
      {R"({"discriminator": {"propertyName": null}})", "", "error: invalid type: null, expected a string"},
      {R"({"discriminator": {"mapping": null}})", "", "error: invalid type: null, expected a map"},
      {R"({"discriminator": {"mapping": {"a": null}}})", "", "error: invalid type: null, expected a string"},
      {R"({"x-vorn-enum": {"a": null}})", "", "error: invalid type: null, expected struct EnumValueName"},
      {R"({"default": null, "const": null, "example": null})", "default", "null"},
  });
  // The type is the odd one out: null is an error there, while `scheme`, `in` and `flows` are
  // simply unset. For a flow, {"scopes": null} and [null] give the same empty scopes, because the
  // sequence form fills `scopes` from its first element. A null flow leaves `flows` itself present
  // with its four members null.
  expect_value_reads<RecordOf<SecurityScheme>>(&read_security_scheme_from_value, {
      {R"({"type": null})", "", "error: invalid type: null, expected string or map"},
      {R"({"scheme": null})", "scheme", "null"},
      {R"({"in": null})", "location", "null"},
      {R"({"flows": null})", "flows", "null"},
      {R"({"flows": {"implicit": null}})", "flows",
       R"({"authorizationCode":null,"clientCredentials":null,"implicit":null,"password":null})"},
      {R"({"flows": {"implicit": {"scopes": null}}})", "flows.implicit", R"({"scopes":{}})"},
      {R"({"flows": {"implicit": [null]}})", "flows.implicit", R"({"scopes":{}})"},
      {R"({"flows": {"implicit": {"scopes": {"read": null}}}})", "", "error: invalid type: null, expected a string"},
      {R"({"x-tolvane-header": {"a": 1}, "x-vorn-header": null})", "header_vorn", "null"},
  });
}

// `type` of a security scheme and `in` of a parameter or scheme are words of a table with a catch-all;
// a stream format is a closed list.
TEST(ValueTreeChoices, SecuritySchemeTypeAndHttpScheme) {
  // Type words are matched exactly: "ApiKey" and "oauth2 " with its trailing blank both become
  // Other. HTTP schemes ignore case but not blanks, so "BaSiC" is Basic while " bearer" is Other.
  // A type may also be a map with one key and a null value, a form that `scheme` does not accept.
  // A missing type gives Other, unlike a null one, which is an error.
  expect_value_reads<RecordOf<SecurityScheme>>(&read_security_scheme_from_value, {
      {R"({"type": "apiKey"})", "ty", R"("apiKey")"},
      {R"({"type": "ApiKey"})", "ty", R"("Other")"},
      {R"({"type": "oauth2 "})", "ty", R"("Other")"},
      {R"({"type": ""})", "ty", R"("Other")"},
      {R"({"type": {"http": null}})", "ty", R"("http")"},
      {R"({"type": {"unknown": null}})", "ty", R"("Other")"},
      {R"({"type": {"http": 1}})", "", "error: invalid type: integer `1`, expected unit"},
      {R"({"type": {}})", "", "error: invalid value: map, expected map with a single key"},
      {R"({"type": {"http": null, "oauth2": null}})", "", "error: invalid value: map, expected map with a single key"},
      {R"({"type": 1})", "", "error: invalid type: integer `1`, expected string or map"},
      {R"({"type": true})", "", "error: invalid type: boolean `true`, expected string or map"},
      {R"({"type": ["http"]})", "", "error: invalid type: sequence, expected string or map"},
      {R"({})", "ty", R"("Other")"},
      {R"({"scheme": "bearer"})", "scheme", R"("Bearer")"},
      {R"({"scheme": "BEARER"})", "scheme", R"("Bearer")"},
      {R"({"scheme": "BaSiC"})", "scheme", R"("Basic")"},
      {R"({"scheme": " bearer"})", "scheme", R"("Other")"},
      {R"({"scheme": "token"})", "scheme", R"("Other")"},
      {R"({"scheme": {"bearer": null}})", "", "error: invalid type: map, expected a string"},
      {R"({"type": "apiKey", "in": "Header", "name": "k"})", "location", R"("Other")"},
      {R"({"in": {"query": null}})", "location", R"("Query")"},
      {R"({"in": ["query"]})", "", "error: invalid type: sequence, expected string or map"},
  });
  // Starting from apiKey, a value that neither call below expects, makes each successful write
  // visible.
  SecuritySchemeType type = SecuritySchemeType::apiKey;
  json::Value null_inner;
  json::Value one = json::Value::unsigned_integer(1);
  EXPECT_FALSE(security_scheme_type_from_variant("http", &null_inner, type).failed());
  EXPECT_EQ(type, SecuritySchemeType::http);
  // nullptr stands for a word written without a value, and is accepted just as a null value is.
  EXPECT_FALSE(security_scheme_type_from_variant("mutualTLS", nullptr, type).failed());
  EXPECT_EQ(type, SecuritySchemeType::mutualTLS);
  ReadStatus status = security_scheme_type_from_variant("http", &one, type);
  ASSERT_TRUE(status.failed());
  EXPECT_EQ(status.error().message, "invalid type: integer `1`, expected unit");
  // The word "http" is valid, but its value 1 is not, and the failed call leaves the result of the
  // previous call in place.
  EXPECT_EQ(type, SecuritySchemeType::mutualTLS);
}

TEST(ValueTreeChoices, ParameterLocation) {
  // The reader yields a single value, so the path column stays empty in the success rows too. The
  // words are lower case: "Query" and the empty string fall to Other instead of failing.
  expect_value_reads<ParameterLocationKind>(&deserialize_parameter_location, {
      {R"("cookie")", "", R"("Cookie")"},
      {R"("path")", "", R"("Path")"},
      {R"("")", "", R"("Other")"},
      {R"("Query")", "", R"("Other")"},
      {R"("body")", "", R"("Other")"},
      {R"({"header": null})", "", R"("Header")"},
      {"null", "", "error: invalid type: null, expected string or map"},
      {"5", "", "error: invalid type: integer `5`, expected string or map"},
      {R"({"query": "x"})", "", "error: invalid type: string \"x\", expected unit"},
      {R"({"query": null, "path": null})", "", "error: invalid value: map, expected map with a single key"},
  });
  ParameterLocation location = ParameterLocation::Path;
  // An empty object is still not a null, so it is refused as the value of a variant and reported
  // as a map.
  json::Value object = json_of("{}");
  EXPECT_FALSE(parameter_location_from_variant("header", nullptr, location).failed());
  EXPECT_EQ(location, ParameterLocation::Header);
  ReadStatus status = parameter_location_from_variant("query", &object, location);
  ASSERT_TRUE(status.failed());
  EXPECT_EQ(status.error().message, "invalid type: map, expected unit");
}

TEST(ValueTreeChoices, StreamFormatIsAClosedListJudgedBeforeItsValue) {
  using StreamingField = Opt<StreamingKind>;
  // Wraps the given JSON as the `format` member and returns just that field's dump or the error:
  // format("5") reads {"format": 5}.
  auto format = [](const std::string& json) {
    return read_with<StreamingField>(&read_streaming_from_value, R"({"format": )" + json + "}", "format");
  };
  EXPECT_EQ(format(R"("sse")"), R"("Sse")");
  EXPECT_EQ(format(R"({"json": null})"), R"("Json")");
  EXPECT_EQ(format("null"), "null");
  // Case and blanks count, and an unknown word is an error that lists the accepted ones, where the
  // location and scheme words would have become Other.
  EXPECT_EQ(format(R"("SSE")"), "error: unknown variant `SSE`, expected `sse` or `json`");
  EXPECT_EQ(format(R"(" sse")"), "error: unknown variant ` sse`, expected `sse` or `json`");
  // Both the name and the value are bad here, and the name is what gets reported. In the next line
  // the name is known, so the value true is reached and refused.
  EXPECT_EQ(format(R"({"xml": 1})"), "error: unknown variant `xml`, expected `sse` or `json`");
  EXPECT_EQ(format(R"({"sse": true})"), "error: invalid type: boolean `true`, expected unit");
  EXPECT_EQ(format("{}"), "error: invalid value: map, expected map with a single key");
  // Each entry would pass on its own, so it is the number of keys that fails, with the same
  // message as for the empty map.
  EXPECT_EQ(format(R"({"sse": null, "json": null})"), "error: invalid value: map, expected map with a single key");
  EXPECT_EQ(format("5"), "error: invalid type: integer `5`, expected string or map");
  EXPECT_EQ(format("[]"), "error: invalid type: sequence, expected string or map");

  StreamFormat out = StreamFormat::Sse;
  json::Value one = json::Value::unsigned_integer(1);
  EXPECT_FALSE(read_stream_format("json", nullptr, out).failed());
  EXPECT_EQ(out, StreamFormat::Json);
  // The same order holds when the variant reader is called directly: the value 1 would be refused
  // too, yet the error is about "xml".
  ReadStatus status = read_stream_format("xml", &one, out);
  ASSERT_TRUE(status.failed());
  EXPECT_EQ(status.error().message, "unknown variant `xml`, expected `sse` or `json`");
}

// The first bad entry of an object is the one reported, whatever the second holds.
TEST(ValueTreeFirstError, OfTwoBadEntriesTheEarlierIsReported) {
  // A function argument cannot serve as a template argument, so `kind_tag` is passed just for its
  // type, which decltype recovers; its value is not used.
  auto check = [](auto reader, auto kind_tag, const std::string& a, const std::string& b, const std::string& a_error,
                  const std::string& b_error) {
    using Kind = decltype(kind_tag);
    // Reading the same two entries in both orders is what proves the rule: a reader that checked
    // its fields in a fixed order would report the same error twice and fail one of the two lines.
    EXPECT_EQ(read_with<Kind>(reader, "{" + a + ", " + b + "}"), "error: " + a_error);
    EXPECT_EQ(read_with<Kind>(reader, "{" + b + ", " + a + "}"), "error: " + b_error);
  };
  check(&read_security_scheme_from_value, RecordOf<SecurityScheme>{}, R"("name": 5)", R"("type": null)",
        "invalid type: integer `5`, expected a string", "invalid type: null, expected string or map");
  check(&read_parameter_from_value, RecordOf<Parameter>{}, R"("name": 5)", R"("in": [])",
        "invalid type: integer `5`, expected a string", "invalid type: sequence, expected string or map");
  // Here the faults lie inside nested maps. The first map is read to its end, and fails, before
  // the second is reached, so the order of the text decides, not that of the model's fields.
  check(&read_components_from_value, RecordOf<Components>{}, R"("parameters": {"p": 5})",
        R"("schemas": {"s": null})", "invalid type: integer `5`, expected struct Parameter",
        "invalid type: null, expected struct Schema");
  check(&read_document_from_value, DocumentKind{}, R"("info": 1)", R"("paths": [])",
        "invalid type: integer `1`, expected struct Info",
        "invalid type: sequence, expected an OpenAPI paths object");
  check(&read_operation_from_value, RecordOf<Operation>{}, R"("tags": 1)", R"("operationId": 2)",
        "invalid type: integer `1`, expected a sequence", "invalid type: integer `2`, expected a string");
  // The two messages differ in kind as well: -1 is an integer out of range, hence "invalid value",
  // while the quoted "true" is of the wrong type.
  check(&read_schema_from_value, RecordOf<Schema>{}, R"("minLength": -1)", R"("nullable": "true")",
        "invalid value: integer `-1`, expected u64", "invalid type: string \"true\", expected a boolean");
  check(&read_request_body_from_value, RecordOf<RequestBody>{}, R"("required": "true")", R"("content": null)",
        "invalid type: string \"true\", expected a boolean", "invalid type: null, expected a map");
}

TEST(ValueTreeEntryPoints, LeaveTheirResultUntouchedOnFailure) {
  Operation operation;
  operation.operation_id = "kept";
  // `operationId` comes before the faulty `tags`, so "new" has been met by the time the read
  // fails. The caller's object must still hold "kept", which rules out filling it field by field
  // as entries arrive.
  ASSERT_TRUE(read_operation_from_value(json_of(R"({"operationId": "new", "tags": 1})"), operation).failed());
  EXPECT_EQ(operation.operation_id, "kept");
  // The list starts with two servers and the input has one good entry before the bad one.
  // Appending that entry would give a size of 3, and replacing the list with it a size of 1, so 2
  // shows that neither happened.
  std::vector<Server> servers(2);
  ASSERT_TRUE(read_server_list_from_value(json_of(R"([{"url": "/a"}, 5])"), servers).failed());
  EXPECT_EQ(servers.size(), 2u);
}

}  // namespace
}  // namespace tolvane::openapi
