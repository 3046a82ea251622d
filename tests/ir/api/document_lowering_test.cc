// The document lowering driver on small documents: the error union, the layout and enum-style adjustments,
// payload, scope-enum and grouped types, sub-client titles and the type names a type expression mentions.
#include "ir/api/lowering.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "ir/api/endpoint.h"
#include "ir/api/subclients.h"
#include "ir/api/type_ref_names.h"
#include "ir/support/documents.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {
namespace {

// Runs whole documents through the lowering and checks what the parts produce together: endpoints,
// errors, type definitions, sub-clients and the record of renamed or replaced methods. Most tests
// parse inline YAML, lower it with options built for the package `pets`, and compare lists of
// names in order, so the order of results is part of what is checked. The sub-client tests call
// their functions directly on the parsed document. The last test compares the combined lowering
// with two separate ones over several documents, fixtures included.
LoweredApi lowered(std::string_view yaml, settings::Layout layout = settings::Layout::Packaged,
                   settings::EnumType enum_type = settings::EnumType::PythonEnums, bool vorn_strict = false) {
  const openapi::OpenApi document = testing::document(yaml);
  const base::Result<LoweringOptions> options = build_lowering_options(
      {.package_name = "pets", .vorn_strict = vorn_strict, .enum_type = enum_type, .layout = layout}, "");
  EXPECT_TRUE(options);
  return lower_document(document, *options);
}

// Keeps the order of the definitions, so a comparison also notices a type that moved.
std::vector<std::string> names_of(const std::vector<TypeDefinition>& definitions) {
  std::vector<std::string> names;
  for (const TypeDefinition& definition : definitions) names.push_back(type_name_of(definition));
  return names;
}

// Joins group path and type name with a colon, as in `tagged:Blank`, so one list shows both where
// a type went and in what order.
std::vector<std::string> namespaced_of(const LoweredApi& api) {
  std::vector<std::string> names;
  for (const NamespacedType& pair : api.namespaced_types) {
    names.push_back(pair.group_path + ":" + type_name_of(pair.definition));
  }
  return names;
}

// The body parameter makes the `get` unsupported in a 3.0 document, so its 401 adds no class.
// `post` brings 422, 404 and 400; `put` repeats 404 and adds 409. That leaves four classes, and
// sorting by name puts `ConflictError` (409) before `NotFoundError` (404), which sorting by status
// would not.
TEST(LowerDocument, ErrorUnionTakesTheFirstEntryOfEachClassOfSupportedEndpointsSortedByName) {
  const LoweredApi api = lowered(R"(
openapi: 3.0.3
info: {title: T, version: "1"}
paths:
  /a:
    get:
      parameters: [{name: s, in: body, schema: {type: string}}]
      responses: {"401": {description: unsupported only}, "422": {description: x}}
    post:
      responses:
        "422": {description: x}
        "404": {description: x}
        "400": {description: x}
    put:
      responses: {"404": {description: x}, "409": {description: x}}
)");
  std::vector<std::string> classes;
  for (const ErrorClass& error : api.errors) classes.push_back(error.class_name);
  EXPECT_EQ(classes, (std::vector<std::string>{"BadRequestError", "ConflictError", "NotFoundError",
                                               "UnprocessableEntityError"}));
}

// `/items` carries both features under test, a pagination and an enum header. `/plain` has
// neither, so a test can tell a pagination that was dropped from one that never existed.
constexpr std::string_view kPagedWithEnumHeader = R"(
openapi: 3.0.3
info: {title: T, version: "1"}
paths:
  /items:
    get:
      operationId: list_items
      x-tolvane-pagination: {cursor: $request.after, next_cursor: $response.next, results: $response.items}
      parameters:
        - {name: after, in: query, schema: {type: string}}
        - {name: X-Mode, in: header, schema: {type: string, enum: [fast, slow]}}
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  next: {type: string}
                  items: {type: array, items: {type: string}}
  /plain:
    get:
      operationId: plain
      responses: {"204": {description: ok}}
)";

// The packaged lowering comes first as the baseline: it shows that the pagination and the enum are
// recognised at all, without which their absence below would prove nothing.
TEST(LowerDocument, FlatLayoutDropsPaginationAndLiteralsClearHeaderEnums) {
  const LoweredApi packaged = lowered(kPagedWithEnumHeader);
  ASSERT_EQ(packaged.endpoints.size(), 2u);
  EXPECT_TRUE(packaged.endpoints[0].pagination);
  EXPECT_FALSE(packaged.endpoints[0].pagination_dropped);
  ASSERT_EQ(packaged.endpoints[0].header_parameters.size(), 1u);
  EXPECT_TRUE(packaged.endpoints[0].header_parameters[0].is_enum);

  // Two independent settings change at once: the layout decides the pagination, the enum style
  // decides the header's flag.
  const LoweredApi flat = lowered(kPagedWithEnumHeader, settings::Layout::Flat, settings::EnumType::Literals);
  EXPECT_FALSE(flat.endpoints[0].pagination);
  EXPECT_TRUE(flat.endpoints[0].pagination_dropped);
  // This endpoint had no pagination to lose, so the flag stays false even under the flat layout.
  EXPECT_FALSE(flat.endpoints[1].pagination_dropped);
  EXPECT_FALSE(flat.endpoints[0].header_parameters[0].is_enum);
  // Only the flag is cleared; the header's type is the same under both enum styles.
  EXPECT_EQ(flat.endpoints[0].header_parameters[0].type_ref, packaged.endpoints[0].header_parameters[0].type_ref);
}

// Of the three webhooks only `/orders/paid` gives a payload type: it has an inline JSON schema,
// while the others use a reference and a form body. `Keyword` and `Blank` name a group and
// therefore leave the plain type definitions for the namespaced ones.
TEST(LowerDocument, PayloadsScopesAndGroupedComponents) {
  const LoweredApi api = lowered(R"(
openapi: 3.1.0
info: {title: T, version: "1"}
components:
  securitySchemes:
    first:
      type: oauth2
      flows:
        clientCredentials: {tokenUrl: https://x, scopes: {}}
        password: {tokenUrl: https://x, scopes: {admin: all}}
    second:
      type: oauth2
      flows:
        implicit: {authorizationUrl: https://x, scopes: {read: r}}
  schemas:
    Keyword:
      type: object
      x-tolvane-sdk-group-name: class
      properties: {a: {type: string}}
    Blank:
      type: object
      x-tolvane-sdk-group-name: ["  "]
      x-tags: [Tagged]
      properties: {a: {type: string}}
    PostOrdersPaidPayload:
      type: object
      properties: {replaced: {type: string}}
webhooks:
  /orders/paid:
    post:
      requestBody:
        content:
          application/json:
            schema: {type: object, properties: {order: {type: string}}}
      responses: {"200": {description: ok}}
  /orders/referenced:
    post:
      requestBody:
        content:
          application/json:
            schema: {$ref: "#/components/schemas/Keyword"}
      responses: {"200": {description: ok}}
  /orders/form:
    post:
      requestBody:
        content:
          application/x-www-form-urlencoded:
            schema: {type: object, properties: {order: {type: string}}}
      responses: {"200": {description: ok}}
)");
  // The first oauth2 scheme's first present flow has no scopes: no enum, although later ones have scopes. The
  // payload replaces the component of the same name at its own (later) position.
  EXPECT_EQ(names_of(api.type_definitions), (std::vector<std::string>{"PostOrdersPaidPayload"}));
  ASSERT_TRUE(std::holds_alternative<Model>(api.type_definitions[0]));
  // The component of this name has only the property `replaced`, so finding `order` proves that
  // the definition is the webhook's.
  EXPECT_EQ(std::get<Model>(api.type_definitions[0]).fields.at(0).wire_name, "order");
  // `class` is a Python keyword and gets an underscore as a group. The group name of `Blank` is
  // only spaces, so its `x-tags` entry decides instead, in lower case.
  EXPECT_EQ(namespaced_of(api), (std::vector<std::string>{"class_:Keyword", "tagged:Blank"}));
  // Webhooks contribute types but no callable endpoints.
  EXPECT_TRUE(api.endpoints.empty());
}

// The enum takes its name from the scheme's key, `oauth`, and its members follow the order of the
// scopes in the document.
TEST(LowerDocument, ScopeEnumMembers) {
  const LoweredApi api = lowered(R"(
openapi: 3.1.0
info: {title: T, version: "1"}
components:
  securitySchemes:
    oauth:
      type: oauth2
      flows:
        authorizationCode:
          authorizationUrl: https://x
          tokenUrl: https://x
          scopes: {"read:pets": "  Read pets.  ", "write:pets": " ", self: s}
)");
  ASSERT_EQ(api.type_definitions.size(), 1u);
  const Enum& scopes = std::get<Enum>(api.type_definitions[0]);
  EXPECT_EQ(scopes.type_name, "OauthScope");
  EXPECT_EQ(scopes.module_name, "oauth_scope");
  // The members have docstrings of their own, but the enum as a whole has none.
  EXPECT_FALSE(scopes.docstring);
  ASSERT_EQ(scopes.members.size(), 3u);
  EXPECT_EQ(scopes.members[0].value, "read:pets");
  EXPECT_EQ(scopes.members[0].docstring, "Read pets.");
  EXPECT_EQ(scopes.members[1].value, "write:pets");
  // Descriptions are trimmed, so a single space ends as empty text.
  EXPECT_EQ(scopes.members[1].docstring, "");
  // `self` is not a Python keyword, yet it is set apart with an underscore in the same way as one.
  EXPECT_EQ(scopes.members[2].python_name, "self_");
}

TEST(LowerDocument, NoPathsGiveNoEndpointsErrorsOrSubclients) {
  const LoweredApi api = lowered("openapi: 3.0.3\ninfo: {title: T, version: '1'}\n");
  EXPECT_TRUE(api.endpoints.empty());
  EXPECT_TRUE(api.errors.empty());
  EXPECT_TRUE(api.subclient_paths.empty());
  EXPECT_TRUE(api.subclient_titles.empty());
  // The client class is named even when there is nothing to call; the name comes from the package
  // name `pets`.
  EXPECT_EQ(api.options.client_class_name, "PetsApi");
}

// Two endpoints have one identity when group path and method name agree, whatever their HTTP
// method and path: `/one` and `/two` are both `same` at the root.
TEST(LowerDocument, MediaTypeVariantsAndTheLaterOfTwoEndpointsWithOneIdentity) {
  // An operation splits into one endpoint per media type only if every media type has a name.
  // `/both` does, through either extension, with the spaces around `create_raw` trimmed. In
  // `/partly` the blank `x-tolvane-sdk-method-name` hides the `x-vorn-sdk-method-name` beside it,
  // so `text/plain` has no name and the operation stays whole as `partly`.
  const std::string_view document = R"(
openapi: 3.0.3
info: {title: T, version: "1"}
paths:
  /one:
    post:
      operationId: first
      x-tolvane-sdk-method-name: same
      responses: {"204": {description: ok}}
  /both:
    post:
      requestBody:
        content:
          application/json: {x-vorn-sdk-method-name: create, schema: {type: object}}
          application/octet-stream: {x-tolvane-sdk-method-name: " create_raw ", schema: {type: string, format: binary}}
      responses: {"204": {description: ok}}
  /partly:
    post:
      operationId: partly
      requestBody:
        content:
          application/json: {x-tolvane-sdk-method-name: named, schema: {type: object}}
          text/plain: {x-tolvane-sdk-method-name: " ", x-vorn-sdk-method-name: ignored, schema: {type: string}}
      responses: {"204": {description: ok}}
  /two:
    put:
      x-tolvane-sdk-method-name: same
      responses: {"204": {description: ok}}
)";
  // Puts the method name beside the verb and path, so that a changed order and a changed name are
  // both visible in one comparison.
  const auto endpoints_of = [](const LoweredApi& api) {
    std::vector<std::string> endpoints;
    for (const Endpoint& endpoint : api.endpoints) {
      endpoints.push_back(endpoint.method_name + " " + std::string(endpoint.request_method) + " " + endpoint.path);
    }
    return endpoints;
  };
  // As Vorn lowers it (--vorn-strict): the later endpoint takes the earlier one's place, and the pair is recorded
  // so that the SDK is not written without it.
  const LoweredApi strict =
      lowered(document, settings::Layout::Packaged, settings::EnumType::PythonEnums, /*vorn_strict=*/true);
  EXPECT_EQ(endpoints_of(strict), (std::vector<std::string>{"same PUT /two", "create POST /both",
                                                            "create_raw POST /both", "partly POST /partly"}));
  // Positions 1 and 2 are the two variants of `/both`. Both bodies must exist before they are
  // dereferenced, hence the assertion that stops the test.
  ASSERT_TRUE(strict.endpoints[1].body && strict.endpoints[2].body);
  EXPECT_FALSE(std::holds_alternative<RawBytesBody>(*strict.endpoints[1].body));
  EXPECT_TRUE(std::holds_alternative<RawBytesBody>(*strict.endpoints[2].body));
  // The entry reads group path, method name, the endpoint that lost its place, and the one that
  // took it.
  EXPECT_EQ(strict.replaced_endpoints, (std::vector<ReplacedEndpoint>{{"", "same", "POST /one", "PUT /two"}}));
  EXPECT_TRUE(strict.renamed_methods.empty());
  // Otherwise both stay, the later named apart.
  const LoweredApi api = lowered(document);
  EXPECT_EQ(endpoints_of(api), (std::vector<std::string>{"same POST /one", "create POST /both",
                                                         "create_raw POST /both", "partly POST /partly",
                                                         "same_2 PUT /two"}));
  EXPECT_TRUE(api.replaced_endpoints.empty());
  // The location joins `paths/`, the path `/two` and `/put`, which gives the double slash. Then
  // come the group, the old name, the new name and the endpoint that keeps the old one.
  EXPECT_EQ(api.renamed_methods, (std::vector<RenamedMethod>{{"paths//two/put", "", "same", "same_2", "POST /one"}}));
}

// Names are settled with the whole document in view, not endpoint by endpoint: a new name must
// avoid methods that come later as well as earlier, and at the root also the sub-clients, since
// both are reached as attributes of the same client.
TEST(LowerDocument, MethodsNamedApartFromLaterNamesAndFromSubClients) {
  const LoweredApi api = lowered(R"(
openapi: 3.0.3
info: {title: T, version: "1"}
paths:
  /a:
    get: {operationId: list, tags: [things], responses: {"204": {description: ok}}}
  /b:
    get: {x-tolvane-sdk-method-name: list, tags: [things], responses: {"204": {description: ok}}}
  /c:
    get: {x-tolvane-sdk-method-name: list_2, tags: [things], responses: {"204": {description: ok}}}
  /d:
    get: {operationId: search, responses: {"204": {description: ok}}}
  /e:
    get: {operationId: find, tags: [search], responses: {"204": {description: ok}}}
)");
  std::vector<std::string> endpoints;
  // The dot is written even for an empty group path, so a root method shows as `.search_2`.
  for (const Endpoint& endpoint : api.endpoints) endpoints.push_back(endpoint.group_path + "." + endpoint.method_name);
  // `list_2` is the name of a later method, so the second `list` takes `list_3`; the root method `search` would be
  // hidden by the sub-client `search`.
  EXPECT_EQ(endpoints, (std::vector<std::string>{"things.list", "things.list_3", "things.list_2", ".search_2",
                                                 "search.find"}));
  // The last member names the endpoint that holds the old name. It is empty for `search`, because
  // there a sub-client holds the name and not a method.
  EXPECT_EQ(api.renamed_methods, (std::vector<RenamedMethod>{{"paths//b/get", "things", "list", "list_3", "GET /a"},
                                                             {"paths//d/get", "", "search", "search_2", ""}}));
}

// With explicit group names the tag is the title only if it names the same group: `admin users`
// matches [Admin, Users] and is kept as written, while `Accounts` does not match and the names are
// joined to `Admin Users`. Without them the tag gives the group, even against an operationId such
// as `pets.list`.
TEST(SubclientTitles, TheFirstOperationOfEachGroupDecides) {
  struct Case {
    const char* operation;  // YAML of the operation's members
    // The group path as both functions report it; empty text stands for the root client.
    const char* group;
    const char* title;
  };
  const Case cases[] = {
      {"operationId: users_list_all, tags: [Users]", "users", "Users"},
      {"operationId: things_list_all, tags: [things]", "things", "Things"},
      {"x-tolvane-sdk-method-name: list, x-tolvane-sdk-group-name: [Admin, Users], tags: [admin users]",
       "admin/users", "admin users"},
      {"x-tolvane-sdk-method-name: list, x-tolvane-sdk-group-name: [Admin, Users], tags: [Accounts]",
       "admin/users", "Admin Users"},
      {"operationId: .internal", "_", ""},
      {"operationId: list, tags: [' ']", "_", "_"},
      {"tags: [Pet Store]", "pet_store", "PetStore"},
      {"operationId: pets.list, tags: [Users]", "users", "Users"},
      {"operationId: list", "", ""},
  };
  for (const Case& c : cases) {
    // The case's text is spliced into the braces of one `get`, so each document has exactly one
    // operation and thus one group. `Users` is the only tag declared at the top level.
    const openapi::OpenApi document = testing::document(
        std::string("openapi: 3.0.3\ntags: [{name: Users}]\npaths:\n  /a:\n    get: {") + c.operation +
        ", responses: {'200': {description: ok}}}\n");
    const std::map<std::string, std::string> titles = subclient_titles(document, openapi::OwnNamingExtensions::Read);
    // The lines below dereference `begin()`, which needs an entry, so a wrong size must end the
    // test here.
    ASSERT_EQ(titles.size(), 1u) << c.operation;
    EXPECT_EQ(titles.begin()->first, c.group) << c.operation;
    EXPECT_EQ(titles.begin()->second, c.title) << c.operation;
    // The root has an entry among the titles but is no sub-client, so the case with an empty group
    // expects no path at all.
    EXPECT_EQ(subclient_paths(document, openapi::OwnNamingExtensions::Read),
              c.group[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.group})
        << c.operation;
  }
}

// The groups arrive as `users`, `admin/users` and `x`, where the tag outweighs the `users_` prefix
// of the operationId. `plain` belongs to the root and adds nothing. Sorting would put
// `admin/users` first, so the expected list also shows that the document's order is kept.
TEST(SubclientPaths, FirstSeenOrderWithoutRepeats) {
  const openapi::OpenApi document = testing::document(R"(
openapi: 3.0.3
paths:
  /a:
    get: {operationId: users_list, tags: [users], responses: {"200": {description: ok}}}
    post:
      x-tolvane-sdk-method-name: add
      x-tolvane-sdk-group-name: [admin, users]
      responses: {"200": {description: ok}}
  /b:
    get: {operationId: users_get, tags: [x], responses: {"200": {description: ok}}}
    put: {operationId: plain, responses: {"200": {description: ok}}}
)");
  EXPECT_EQ(subclient_paths(document, openapi::OwnNamingExtensions::Read),
            (std::vector<std::string>{"users", "admin/users", "x"}));
}

TEST(CollectTypeRefNames, VisitsEveryNestedNamedType) {
  // The set starts with a name to show that the function adds to what the caller passes and does
  // not clear it.
  std::set<std::string> names{"Kept"};
  // The nesting passes through an optional, a dict's key and value, a list, a union and a set. `A`
  // occurs at two depths and counts once.
  collect_type_ref_names(
      TypeRef::optional(TypeRef::dict(TypeRef::named("Key"),
                                       TypeRef::list(TypeRef::union_of({TypeRef::named("A"), TypeRef::named("B"),
                                                                        TypeRef::set(TypeRef::named("A"))})))),
      names);
  EXPECT_EQ(names, (std::set<std::string>{"A", "B", "Key", "Kept"}));
  // Literals and primitives mention no named type, so the set stays at its four names.
  collect_type_ref_names(TypeRef::literal({"x"}), names);
  collect_type_ref_names(TypeRef::primitive(PrimitiveKind::Str), names);
  EXPECT_EQ(names.size(), 4u);
}

// The lowering without the naming extensions shares the component types with the other: both must come out as
// two lowerings of their own would, and the document as it came.
TEST(LowerDocument, BothWaysAsTwoLoweringsOfTheirOwn) {
  const std::filesystem::path fixtures = std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/ir/api/fixtures";
  // The inputs must cover both outcomes: the one with only an operationId `list` has no naming
  // extension, so no second lowering is expected for it, while the others inline have one.
  const std::string documents[] = {
      base::read_text_file(fixtures / "lowering/openapi.yaml").value(),
      base::read_text_file(fixtures / "operations/openapi.yaml").value(),
      "openapi: 3.0.3\npaths:\n  /a:\n    post:\n      x-tolvane-sdk-group-name: [a]\n"
      "      x-vorn-sdk-method-name: make\n      x-tolvane-sdk-method-name: create\n"
      "      requestBody: {content: {application/json: {schema: {type: object, properties: {x: {type: string}}}}}}\n"
      "      responses: {'200': {description: ok, content: {application/json: {schema: {type: object, "
      "properties: {y: {type: integer}}}}}}}\n"
      "components: {schemas: {Pet: {type: object, properties: {name: {type: string}}}}}\n",
      "openapi: 3.0.3\npaths:\n  /a:\n    get: {operationId: list, responses: {'200': {description: ok}}}\n",
      // The media types' own method names name the operation's variants in both lowerings.
      "openapi: 3.0.3\npaths:\n  /b:\n    post:\n      operationId: send\n      x-tolvane-sdk-group-name: [b]\n"
      "      x-tolvane-sdk-method-name: send_own\n"
      "      requestBody: {content: {application/json: {x-tolvane-sdk-method-name: send_json, schema: {type: object, "
      "properties: {x: {type: string}}}}, text/plain: {x-tolvane-sdk-method-name: send_text, schema: {type: "
      "string}}}}\n"
      "      responses: {'200': {description: ok}}\n",
  };
  const base::Result<LoweringOptions> options = build_lowering_options({.package_name = "pets"}, "");
  ASSERT_TRUE(options);
  for (const std::string& yaml : documents) {
    const openapi::OpenApi original = testing::document(yaml);
    // This copy becomes the reference for the second lowering: the extensions are removed by hand,
    // and it then goes through the ordinary lowering.
    openapi::OpenApi plain = original;
    bool named = false;
    for (auto& [path, item] : plain.paths) {
      for (auto& [method, operation] : openapi::path_item_operations(item)) {
        // Has to be read before the two resets below, which erase what it looks at. It gathers
        // over all operations, so one named operation is enough.
        named = named || operation->sdk_group_name.tolvane || operation->sdk_method_name.tolvane;
        // Only the `tolvane` members go. The `x-vorn-` names stay and may now decide, as `make`
        // can in the third document, and the names on media types are left alone.
        operation->sdk_group_name.tolvane = std::nullopt;
        operation->sdk_method_name.tolvane = std::nullopt;
      }
    }
    // A separate copy is handed over, so that `original` remains to compare with afterwards.
    openapi::OpenApi document = original;
    const LoweredApis both = lower_document_both_ways(document, *options);
    EXPECT_TRUE(document == original);
    EXPECT_TRUE(both.api == lower_document(original, *options));
    // The second lowering exists only where it could differ. The assertion must stop the test on a
    // mismatch, since the optional is dereferenced below.
    ASSERT_EQ(both.without_naming_extensions.has_value(), named);
    if (named) {
      // Only the options it was given say that it left them unread.
      LoweredApi expected = lower_document(plain, *options);
      // The comparison covers the options too, and `plain` was lowered with the unchanged ones, so
      // this member has to be set by hand before the two can be equal.
      expected.options.own_naming_extensions = openapi::OwnNamingExtensions::Unread;
      EXPECT_TRUE(*both.without_naming_extensions == expected);
    }
  }
}

}  // namespace
}  // namespace tolvane::ir
