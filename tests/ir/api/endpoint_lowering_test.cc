// Endpoint lowering on small documents: paths and placeholders, documentation tails, idempotency headers,
// retries and servers, streaming, pagination, the request-body media choice and the synthetic-example test.
#include "ir/api/endpoint_lowering.h"

#include <gtest/gtest.h>

#include "ir/api/endpoint.h"
#include "ir/api/endpoint_pagination.h"
#include "ir/api/parameter_types.h"
#include "ir/api/request_body_helpers.h"
#include "ir/api/stream_variants.h"
#include "ir/api/synthetic_examples.h"
#include "ir/support/documents.h"
#include "ir/types/example_literal.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {
namespace {

// The endpoint of the document's first operation.
Endpoint first_endpoint(const openapi::OpenApi& document, base::DepartureOptions departures = {}) {
  // No component types are handed in as already lowered, so the result rests on the operation and
  // the document alone.
  const std::vector<TypeDefinition> finished;
  const EndpointLoweringInputs inputs = endpoint_lowering_inputs(
      document, finished, departures,
      [](const json::Value& value, bool int64) { return ExampleLiteral::of_python(value, int64); });
  // Receives the types that lowering creates on the way. They are dropped here; the test of
  // created types further down calls lower_endpoint itself to look at them.
  std::vector<NamespacedType> namespaced;
  // The document must have at least one path, and that path at least one operation, because
  // entry(0) and front() are used unchecked.
  const auto& [path, item] = document.paths.entry(0);
  // The pair is copied, not bound by reference, because the list of operations may be a temporary
  // that is gone after this statement.
  const auto [method, operation] = openapi::path_item_operations(item).front();
  return lower_endpoint(inputs, path, method, *operation, namespaced);
}

// Puts the version line in front, so the tail must start with a top-level key in the first column.
Endpoint endpoint_of(std::string_view document_tail, base::DepartureOptions departures = {}) {
  return first_endpoint(testing::document(std::string("openapi: 3.0.0\n") + std::string(document_tail)), departures);
}

TEST(EndpointLowering, PlaceholderNames) {
  EXPECT_EQ(placeholder_names("/a/{x}/{y}z"), (std::vector<std::string>{"x", "y"}));
  // Empty braces count as a placeholder with an empty name; they are not skipped.
  EXPECT_EQ(placeholder_names("/{}/"), (std::vector<std::string>{""}));
  // A second opening brace starts the name afresh, so the text between the two braces is lost and
  // b remains.
  EXPECT_EQ(placeholder_names("/{a{b}"), (std::vector<std::string>{"b"}));
  // A brace that is never closed gives no placeholder.
  EXPECT_EQ(placeholder_names("/plain/{open"), (std::vector<std::string>{}));
}

// The base path loses all its trailing slashes before the path is joined on: /v2// becomes /v2 and
// gives /v2/users, and a lone / becomes nothing. The extension may be a string or a mapping, and
// paths-include-base-path keeps the prefix from being added twice. The x-vorn-base-path spelling
// is read as well.
TEST(EndpointLowering, FullPathTakesTheBasePathWithoutTrailingSlashes) {
  const struct {
    const char* extension;
    const char* path;
  } cases[] = {
      {"x-tolvane-base-path: /v1/\n", "/v1/users"},
      {"x-tolvane-base-path: /\n", "/users"},
      {"x-tolvane-base-path: {path: /v2, paths-include-base-path: true}\n", "/users"},
      {"x-tolvane-base-path: {path: /v2//}\n", "/v2/users"},
      {"x-vorn-base-path: /vorn\n", "/vorn/users"},
      {"", "/users"},
  };
  for (const auto& c : cases) {
    const openapi::OpenApi document = testing::document(std::string("openapi: 3.0.0\n") + c.extension);
    EXPECT_EQ(full_path(document, "/users"), c.path) << c.extension;
  }
}

// The tail is what remains after the text once one final line break is taken off. One break leaves
// nothing, two leave one, and two spaces before a break stay as two spaces. Carriage returns do
// not survive: two CRLF pairs leave a single newline. The backslashes are doubled so that YAML,
// not C++, turns the escapes into line breaks.
TEST(EndpointLowering, DescriptionTail) {
  const struct {
    const char* description;
    const char* tail;
  } cases[] = {
      {"\"Lists.  \\n\"", "  "}, {"\"Lists.\\n\\n\"", "\n"}, {"\"Lists.\\r\\n\\r\\n\"", "\n"}, {"\"Lists.\\n\"", ""},
  };
  for (const auto& c : cases) {
    const Endpoint endpoint = endpoint_of(std::string("paths:\n  /x:\n    get:\n      description: ") + c.description +
                                          "\n      responses: {'200': {description: ok}}\n");
    EXPECT_EQ(endpoint.description_tail, c.tail) << c.description;
  }
}

TEST(EndpointLowering, IdempotencyHeadersRetriesAndServers) {
  const Endpoint endpoint = endpoint_of(
      "servers: [{url: 'https://api.example.com'}]\n"
      "x-tolvane-idempotency-headers: [{header: ' Idempotency-Key '}, {header: X-Request-Id}, {header: '  '}, 3]\n"
      "paths:\n  /x:\n    post:\n      x-tolvane-idempotent: true\n      x-tolvane-retries: {disabled: true}\n"
      "      servers: [{url: 'https://upload.example.com', x-tolvane-server-name: Upload}]\n"
      "      responses: {'200': {description: ok}}\n");
  // Four entries are declared and two survive: the blank name and the bare number 3 are dropped.
  // The count is fatal because the next lines index the list.
  ASSERT_EQ(endpoint.idempotency_headers.size(), 2u);
  // The spaces around the declared name are trimmed.
  EXPECT_EQ(endpoint.idempotency_headers[0].name, "Idempotency-Key");
  EXPECT_EQ(endpoint.idempotency_headers[0].python_name, "idempotency_key");
  // The leading X- does not become part of the Python name.
  EXPECT_EQ(endpoint.idempotency_headers[1].python_name, "request_id");
  EXPECT_TRUE(endpoint.retries_disabled);
  // The operation's own server wins over the document's, and its name Upload is turned into a
  // lower-case field name.
  EXPECT_EQ(endpoint.server_url_field, ServerUrlField(OperationServer{"upload"}));

  const Endpoint plain = endpoint_of(
      "x-tolvane-idempotency-headers: [{header: Idempotency-Key}]\n"
      "paths:\n  /x:\n    post:\n      x-tolvane-idempotent: 'true'\n      responses: {'200': {description: ok}}\n");
  // The extension holds the string 'true' here, not the boolean, so the operation does not count
  // as idempotent and gets none of the declared headers.
  EXPECT_TRUE(plain.idempotency_headers.empty());
  EXPECT_FALSE(plain.retries_disabled);
  EXPECT_EQ(plain.server_url_field, ServerUrlField(NoEnvironments{}));
}

TEST(EndpointLowering, DeclaredStreamingNeedsASuccessResponse) {
  const Endpoint json = endpoint_of(
      "paths:\n  /x:\n    post:\n      x-tolvane-streaming: true\n"
      "      responses: {'201': {description: ok, content: {application/json: {schema: {type: string}}}}}\n");
  // The success response is a 201, so the declaration is not tied to status 200.
  EXPECT_TRUE(json.response_kind.streaming);
  // A generation that takes every departure raises on a line that does not parse.
  EXPECT_EQ(json.stream, StreamMode(JsonStream{.unreadable_line_raises = true}));
  // The schema of the response describes one item of the stream, which is why the response type on
  // the next line stays empty.
  EXPECT_EQ(json.stream_item_type, TypeRef::primitive(PrimitiveKind::Str));
  EXPECT_FALSE(json.response_type.has_value());

  const Endpoint none = endpoint_of("paths:\n  /x:\n    post:\n      x-tolvane-streaming: true\n      responses: {}\n");
  // The extension alone is not enough: without any response there is nothing to stream, and the
  // endpoint is lowered as an ordinary one.
  EXPECT_FALSE(none.response_kind.streaming);
  EXPECT_EQ(none.stream, StreamMode(NotStreaming{}));

  // JSON beside an event stream of another schema is read as JSON; of the same schema, by the answer's Content-Type.
  const Endpoint both = endpoint_of(
      "paths:\n  /x:\n    get:\n      responses: {'200': {description: ok, content: {application/json: {schema: "
      "{type: string}}, text/event-stream: {schema: {type: integer}}}}}\n");
  EXPECT_FALSE(both.response_kind.streaming);
  const Endpoint same = endpoint_of(
      "paths:\n  /x:\n    get:\n      responses: {'200': {description: ok, content: {application/json: {schema: "
      "{type: string}}, text/event-stream: {schema: {type: string}}}}}\n");
  EXPECT_TRUE(same.response_kind.streaming && same.response_kind.json_beside_stream);
  // With JSON and an event stream of the same schema, the stream mode is that of the event stream,
  // and json_beside_stream records that JSON may come instead.
  EXPECT_TRUE(std::holds_alternative<SseStream>(same.stream));
}

TEST(EndpointLowering, EmptySuccessMakesTheResponseOptional) {
  const Endpoint with_204 = endpoint_of(
      "paths:\n  /x:\n    get:\n      responses:\n        '200': {description: ok, content: {application/json: "
      "{schema: {}}}}\n        '204': {description: none}\n");
  // The empty schema gives Any, and the 204 beside the 200 wraps it in Optional, since a call may
  // succeed without a body.
  EXPECT_EQ(with_204.response_type, TypeRef::optional(TypeRef::primitive(PrimitiveKind::Any)));
  const Endpoint only_204 = endpoint_of(
      "paths:\n  /x:\n    get:\n      responses:\n        '204': {description: none, content: {text/plain: "
      "{schema: {type: string}}}}\n");
  // With no other success response, the content declared on the 204 itself gives the type, and no
  // Optional is added.
  EXPECT_EQ(only_204.response_type, TypeRef::primitive(PrimitiveKind::Str));
  EXPECT_TRUE(only_204.response_kind.text);
}

// A printf format with two slots: the parameter lines, then the schema of one item. The first slot
// starts in column one, so its argument brings its own indentation and final newline. A literal
// percent sign would have to be doubled.
const char* kPagedDocument =
    "paths:\n  /x:\n    get:\n      parameters:\n%s"
    "      x-tolvane-pagination: {cursor: $request.after, next_cursor: $response.meta.next, results: $response.data}\n"
    "      responses: {'200': {description: ok, content: {application/json: {schema: {type: object, properties: "
    "{data: {type: array, items: %s}}}}}}}\n";

std::optional<EndpointPagination> pagination_of(const char* parameters, const char* items,
                                                base::DepartureOptions departures = {}) {
  // Must hold the filled-in document: snprintf cuts longer text short, and the shortened YAML
  // would be lowered instead.
  char text[2048];
  std::snprintf(text, sizeof text, kPagedDocument, parameters, items);
  return endpoint_of(text, departures).pagination;
}

TEST(EndpointLowering, PaginationFitsOnlyAQueryCursorAndTypedItems) {
  const char* query = "        - {name: after, in: query, schema: {type: string}}\n";
  const auto strings = pagination_of(query, "{type: string}");
  ASSERT_TRUE(strings.has_value());
  EXPECT_EQ(strings->item_type, TypeRef::primitive(PrimitiveKind::Str));
  // The leading $response is dropped and the rest is split before its last name, so
  // $response.meta.next becomes the path meta and the field next.
  EXPECT_EQ(strings->next_cursor, (NextCursorPath{{"meta"}, "next"}));
  // Taken from $request.after, and it must match a query parameter of that name; the header
  // parameter below gives no pagination.
  EXPECT_EQ(strings->parameter, "after");
  EXPECT_FALSE(strings->beyond_reference);
  // Items without a type of their own are typed as the response model parses them; the reference gives no pager.
  const auto untyped = pagination_of(query, "{}");
  ASSERT_TRUE(untyped.has_value());
  EXPECT_EQ(untyped->item_type, TypeRef::primitive(PrimitiveKind::Any));
  EXPECT_TRUE(untyped->beyond_reference);
  // The same document that paginates with default departures has no pagination under vorn_strict,
  // in line with the beyond_reference mark set above.
  EXPECT_FALSE(pagination_of(query, "{}", base::DepartureOptions{.vorn_strict = true}).has_value());
  EXPECT_FALSE(pagination_of("        - {name: after, in: header, schema: {type: string}}\n", "{type: string}"));
  // Two dots in a row keep an empty segment between them, so the path has three parts, not two.
  EXPECT_EQ(field_identifier_path("a..b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(field_identifier_path("meta.next"), (std::vector<std::string>{"meta", "next"}));
}

TEST(RequestBodyHelpers, JsonMediaAndBinaryMedia) {
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.0\ncomponents:\n  schemas:\n    Blob: {type: string, format: binary}\n"
      "paths:\n  /x:\n    post:\n      requestBody:\n        content:\n"
      "          application/vnd.api+json: {}\n          '*/*': {}\n"
      "          image/png; q=1: {schema: {$ref: '#/components/schemas/Blob'}}\n"
      "          Image/png: {schema: {$ref: '#/components/schemas/Blob'}}\n"
      "          application/pdf: {schema: {type: string}}\n");
  // A reference into the document, which must stay alive as long as the content is used.
  const auto& content = document.paths.entry(0).second.post->request_body->content;
  // The wildcard is chosen although application/vnd.api+json stands before it, so the choice is
  // not simply the first entry.
  EXPECT_EQ(*request_body_media(content)->first, "*/*");
  // The binary format is found through the $ref, and the parameter after the semicolon does not
  // get in the way.
  EXPECT_TRUE(is_binary_body_media(document, "image/png; q=1", *content.get("image/png; q=1"), {}));
  // The schema is the same as for image/png, so the capital letter alone makes the difference: the
  // media type is compared with its case.
  EXPECT_FALSE(is_binary_body_media(document, "Image/png", *content.get("Image/png"), {}));
  // A plain string schema without the binary format is not enough to make a PDF body binary.
  EXPECT_FALSE(is_binary_body_media(document, "application/pdf", *content.get("application/pdf"), {}));
}

// Many rows come in pairs that differ in one detail. A required query parameter with object
// properties needs a synthetic example and an optional one does not; the same holds for a oneOf
// body. A required property without an example needs one, unless the media type carries an example
// or the property is of type null. In the last row, required: true on the property itself counts
// too.
TEST(SyntheticExamples, Rules) {
  const struct {
    const char* operation;
    bool synthetic;
  } cases[] = {
      {"requestBody: {content: {text/plain: {schema: {type: string}}}}", true},
      {"requestBody: {content: {multipart/form-data: {schema: {type: object}}}}", false},
      {"responses: {'200': {description: ok, content: {application/xml: {schema: {type: string}}}}}", true},
      {"responses: {'200': {description: ok, content: {application/problem+json: {schema: {type: string}}}}}", false},
      {"parameters: [{name: q, in: query, required: true, schema: {properties: {a: {type: string}}}}]", true},
      {"parameters: [{name: q, in: query, schema: {properties: {a: {type: string}}}}]", false},
      {"requestBody: {required: true, content: {application/json: {schema: {oneOf: [{}, {}]}}}}", true},
      {"requestBody: {content: {application/json: {schema: {oneOf: [{}, {}]}}}}", false},
      {"requestBody: {content: {application/json: {schema: {type: object, required: [a], properties: {a: {}}}}}}",
       true},
      {"requestBody: {content: {application/json: {example: {a: 1}, schema: {type: object, required: [a], "
       "properties: {a: {}}}}}}",
       false},
      {"requestBody: {content: {application/json: {schema: {type: object, required: [a], properties: {a: {type: "
       "'null'}}}}}}",
       false},
      {"requestBody: {content: {application/json: {schema: {type: object, properties: {a: {required: true}}}}}}",
       true},
  };
  for (const auto& c : cases) {
    // Each row is the inside of a YAML flow mapping; the opening brace here and the closing one on
    // the next line complete it.
    const openapi::OpenApi document = testing::document(std::string("openapi: 3.0.0\npaths:\n  /x:\n    post: {") +
                                                        c.operation + "}\n");
    const openapi::Operation& operation = *document.paths.entry(0).second.post;
    EXPECT_EQ(uses_synthetic_examples(document, operation), c.synthetic) << c.operation;
  }
}

TEST(SyntheticExamples, DeepExamplesEndOnCyclesAndDepth) {
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.0\ncomponents:\n  schemas:\n    A: {$ref: '#/components/schemas/B'}\n"
      "    B: {$ref: '#/components/schemas/A'}\n");
  std::vector<std::string> visited;
  // A and B refer only to each other, so the search can end only by noticing a schema it is
  // already inside.
  EXPECT_FALSE(has_example_deep(document, testing::schema("{$ref: '#/components/schemas/A'}"), 0, visited));
  // Names are taken off again on the way out, so visited holds just the current chain and the same
  // vector can serve the calls below.
  EXPECT_TRUE(visited.empty());
  std::string five = "{example: 1}";
  // Each round wraps the schema in one more array. Starting from depth 0, the example ends up at
  // depth 5, the deepest level still searched.
  for (int i = 0; i < 5; ++i) five = "{type: array, items: " + five + "}";
  EXPECT_TRUE(has_example_deep(document, testing::schema(five), 0, visited));
  const std::string six = "{type: array, items: " + five + "}";
  // One more array puts the example at depth 6, beyond the limit, so it is not found even though
  // it is there.
  EXPECT_FALSE(has_example_deep(document, testing::schema(six), 0, visited));
}

}  // namespace
}  // namespace tolvane::ir

namespace tolvane::ir {
namespace {

// Lowers one operation that creates three types and checks both their names and the group each is
// placed in. The names join the operation's request name with the parameter or property they come
// from.
TEST(EndpointLowering, CreatedTypesJoinTheSubClientExceptQueryParameterTypes) {
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.0\npaths:\n  /x:\n    post:\n      operationId: search\n      tags: [users]\n"
      "      parameters:\n"
      "        - {name: filter, in: query, schema: {type: object, properties: {a: {type: string}}}}\n"
      "        - {name: mode, in: query, schema: {type: string, enum: [fast, slow]}}\n"
      "      requestBody:\n        content:\n          application/json:\n            schema:\n"
      "              type: object\n              properties:\n                options: {type: object, properties: "
      "{deep: {type: boolean}}}\n"
      "      responses: {'200': {description: ok}}\n");
  const std::vector<TypeDefinition> finished;
  const EndpointLoweringInputs inputs = endpoint_lowering_inputs(
      document, finished, {},
      [](const json::Value& value, bool int64) { return ExampleLiteral::of_python(value, int64); });
  std::vector<NamespacedType> namespaced;
  const Endpoint endpoint =
      lower_endpoint(inputs, "/x", "POST", *document.paths.entry(0).second.post, namespaced);
  // The group comes from the operation's tag.
  EXPECT_EQ(endpoint.group_path, "users");
  std::vector<std::string> placed;
  // Writes each type as name@group, so an empty group shows as a bare @ at the end.
  for (const NamespacedType& pair : namespaced) placed.push_back(type_name_of(pair.definition) + "@" + pair.group_path);
  // The object type made for filter has no group, while the enum made for mode, also a query
  // parameter, goes to users along with the body's options. The order is fixed too: parameters as
  // declared, then the body.
  EXPECT_EQ(placed, (std::vector<std::string>{"SearchRequestFilter@", "SearchRequestMode@users",
                                              "SearchRequestOptions@users"}));
}

}  // namespace
}  // namespace tolvane::ir

namespace tolvane::ir {
namespace {

TEST(ParameterTypes, NamesAndUnions) {
  // Leading punctuation such as $ or - is dropped, and the rest is turned to Pascal case and put
  // after the prefix.
  EXPECT_EQ(prefixed_pascal_name("ListUsersRequest", "$filter"), "ListUsersRequestFilter");
  EXPECT_EQ(prefixed_pascal_name("ListUsersRequest", "-page_size"), "ListUsersRequestPageSize");

  // Collects the definitions that lowering has to create, here the alias for the item union.
  OperationLoweringContext context;
  const TypeRef ids = lower_parameter_type(
      context, "ListUsersRequest", "ids",
      testing::schema("{type: array, items: {oneOf: [{type: integer}, {type: string}, {type: 'null'}]}}"));
  // The null branch becomes an Optional around each item, not around the list. The two branches
  // left need a name, built from the prefix, the parameter and Item.
  EXPECT_EQ(debug_text(ids), "List[Optional[Named(ListUsersRequestIdsItem)]]");
  ASSERT_EQ(context.definitions.size(), 1u);
  // The alias holds only the real branches; null has already moved out to the Optional.
  EXPECT_EQ(debug_text(std::get<Alias>(context.definitions[0]).target), "Union[Int, Str]");

  // Shared by both calls below, so the last check covers them together.
  OperationLoweringContext plain;
  const auto lowered = [&plain](const char* yaml) {
    return debug_text(lower_parameter_type(plain, "R", "q", testing::schema(yaml)));
  };
  // Once null is taken out a single branch is left, and no union or alias is made for it.
  EXPECT_EQ(lowered("{oneOf: [{type: string}, {type: 'null'}]}"), "Optional[Str]");
  // Equal branches are merged, which again leaves one type and no union.
  EXPECT_EQ(lowered("{oneOf: [{type: string}, {type: string}]}"), "Str");
  EXPECT_TRUE(plain.definitions.empty());
}

}  // namespace
}  // namespace tolvane::ir

namespace tolvane::ir {
namespace {

TEST(StreamVariants, ConditionPropertyAndNames) {
  const struct {
    const char* streaming;
    const char* operation_id;
    std::optional<std::string> property;
    const char* plain;
    const char* stream;
  } cases[] = {
      {"{stream-condition: $request.stream}", "createCompletion", "stream", "create_completion",
       "create_completion_stream"},
      {"{stream-condition: a.b.c}", "createCompletion", "b.c", "create_completion", "create_completion_stream"},
      {"{stream-condition: stream}", "", "stream", "stream", "stream_stream"},
      {"{stream-condition: 'x.'}", "createCompletion", std::nullopt, "", ""},
      {"true", "createCompletion", std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    std::string yaml = std::string("openapi: 3.0.0\npaths:\n  /x:\n    post:\n      x-tolvane-streaming: ") +
                       c.streaming + "\n      responses: {'200': {description: ok}}\n";
    // Added after the responses at the same indentation, so it is still a key of the post
    // operation.
    if (*c.operation_id != '\0') yaml += std::string("      operationId: ") + c.operation_id + "\n";
    const openapi::OpenApi document = testing::document(yaml);
    const openapi::Operation& operation = *document.paths.entry(0).second.post;
    EXPECT_EQ(stream_condition_property(operation), c.property) << c.streaming;
    const std::vector<StreamVariant> halves =
        split_stream_variants(operation, "POST", "/x", openapi::OwnNamingExtensions::Read);
    if (!c.property) {
      // No condition property means no split, and the list is empty rather than holding one half,
      // so the names below must not be reached.
      EXPECT_TRUE(halves.empty()) << c.streaming;
      continue;
    }
    // Fatal, because both halves are indexed next.
    ASSERT_EQ(halves.size(), 2u);
    // The streaming half comes first and the plain one second; callers that go by position rely on
    // this order.
    EXPECT_EQ(halves[0].method_name, c.stream);
    EXPECT_TRUE(halves[0].is_stream_variant);
    EXPECT_EQ(halves[1].method_name, c.plain);
    // The plain half carries the name of its streaming sibling, so one can refer to the other.
    EXPECT_EQ(halves[1].stream_method_name, c.stream);
  }
}

}  // namespace
}  // namespace tolvane::ir
