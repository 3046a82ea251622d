// Removal of ignored items and the audience filter.
#include "openapi/load/ignored_items.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "openapi/load/document_readers.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/read/schema_test_support.h"

namespace tolvane::openapi {
namespace {

// A read error is recorded with EXPECT_TRUE, which lets the test run on, so an empty OpenApi has
// to come back in its place. The value is moved out only when `read` tests true, and the error
// text is asked for only when it tests false.
OpenApi document_of(std::string_view yaml) {
  base::Result<OpenApi, ReadError> read = read_openapi_yaml(yaml);
  EXPECT_TRUE(read.ok()) << (read ? "" : read.error().text());
  return read ? std::move(read).value() : OpenApi{};
}

// Each path with its methods, as "path:GET,POST".
std::vector<std::string> operations(const OpenApi& document) {
  std::vector<std::string> out;
  for (const auto& [path, item] : document.paths) {
    std::string line = path + ":";
    // A comma follows each method, the last one included, so a path with GET and PUT gives
    // "/ops:GET,PUT,". Expected strings must carry that trailing comma.
    for (const std::string_view method : path_item_methods(item)) line.append(method).append(",");
    out.push_back(line);
  }
  return out;
}

// Keys come out in the map's own order and are compared as a vector, so the callers check order as
// well as content. The expected {"Pet", "Owner", "Dog", "Body"} is document order, not
// alphabetical.
std::vector<std::string> schema_keys(const OpenApi& document) {
  std::vector<std::string> keys;
  for (const auto& [name, schema] : document.components.schemas) keys.push_back(name);
  return keys;
}

std::vector<std::string> parameter_names(const std::vector<Parameter>& parameters) {
  std::vector<std::string> names;
  for (const Parameter& parameter : parameters) names.push_back(parameter.name);
  return names;
}

// When both spellings stand on one item, x-tolvane-ignore decides: parameter `a` and the `put`
// operation say false there and true under x-vorn-ignore, and both stay. Parameter `b` has only
// the second spelling, set to true, and goes.
TEST(PruneIgnored, ParametersOperationsPathItemsSchemasAndProperties) {
  OpenApi document = document_of(R"(
openapi: 3.1.0
paths:
  /only-parameters:
    parameters: [{name: p, in: query}]
  /ops:
    parameters:
      - {name: kept, in: query}
      - {name: dropped, in: query, x-vorn-ignore: true}
    get:
      parameters:
        - {name: a, in: query, x-tolvane-ignore: false, x-vorn-ignore: true}
        - {name: b, in: query, x-vorn-ignore: true}
      responses:
        '200':
          content:
            application/json:
              schema:
                properties:
                  gone: {x-tolvane-ignore: true}
                  here: {type: string}
    post: {x-tolvane-ignore: true}
    put: {x-tolvane-ignore: false, x-vorn-ignore: true}
  /all-ignored:
    get: {x-vorn-ignore: true}
webhooks:
  hook:
    post:
      x-tolvane-ignore: true
components:
  schemas:
    Hidden: {x-tolvane-ignore: true}
    Pet:
      required: [name, secret, id]
      properties:
        id: {type: integer}
        secret: {type: string, x-vorn-ignore: true}
        name: {type: string}
        owner: {$ref: '#/components/schemas/Hidden'}
        nested:
          allOf:
            - properties: {a: {x-tolvane-ignore: true}, b: {}}
          items:
            properties: {c: {x-tolvane-ignore: true}}
          not: {properties: {d: {x-tolvane-ignore: true}}}
    Unlisted:
      required: true
      properties:
        x: {x-tolvane-ignore: true}
)");
  prune_ignored(document);
  // /ops loses its ignored post. /all-ignored loses its only operation and /only-parameters never
  // had one, so both paths disappear entirely instead of staying as empty entries.
  EXPECT_EQ(operations(document), (std::vector<std::string>{"/ops:GET,PUT,"}));
  const PathItem& ops = *document.paths.get(std::string("/ops"));
  EXPECT_EQ(parameter_names(ops.parameters), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(parameter_names(ops.get->parameters), (std::vector<std::string>{"a"}));
  const Schema& response = *ops.get->responses.get(std::string("200"))->content.get(std::string("application/json"))->schema;
  EXPECT_FALSE(response.properties.values.contains(std::string("gone")));
  EXPECT_TRUE(response.properties.values.contains(std::string("here")));
  // The hook's post is flagged just like the one under /ops, yet it stays: pruning of operations
  // covers `paths`, not `webhooks`.
  EXPECT_TRUE(document.webhooks.get(std::string("hook"))->post.has_value());

  EXPECT_EQ(schema_keys(document), (std::vector<std::string>{"Pet", "Unlisted"}));
  const Schema& pet = *document.components.schemas.get(std::string("Pet"));
  // Removing the property `secret` also takes its name out of `required`, which would otherwise
  // demand a property that is gone. The remaining names keep the order of the `required` list, not
  // that of `properties`.
  EXPECT_EQ(pet.required.names(), (std::vector<std::string>{"name", "id"}));
  EXPECT_FALSE(pet.properties.values.contains(std::string("secret")));
  // Hidden itself has been removed, but the reference to it is left as written. Code running after
  // the prune can therefore meet a reference with no target.
  EXPECT_EQ(pet.properties.values.get(std::string("owner"))->reference, "#/components/schemas/Hidden");
  const Schema& nested = *pet.properties.values.get(std::string("nested"));
  // The walk goes into allOf members and, on the next line, into items: of `a` and `b` only `b` is
  // left here, and `c` was the only property there.
  EXPECT_EQ(nested.all_of->front().properties.values.size(), 1u);
  EXPECT_TRUE(nested.items->properties.values.empty());
  EXPECT_TRUE(nested.not_schema.has_value());  // `not` is not walked: kept as written
  const Schema& unlisted = *document.components.schemas.get(std::string("Unlisted"));
  EXPECT_TRUE(unlisted.properties.values.empty());
  // `required: true` holds no list of names, so there is nothing to take `x` out of; the property
  // goes and `required` stays unlisted.
  EXPECT_FALSE(unlisted.required.is_listed());
}

// Each path stands for one way of tagging an operation, and each schema for one way of being
// reached: Owner through a property, Dog only through a discriminator mapping, NotFollowed only
// under `not`, OnlyInContent only through a parameter's `content`, and Unreached not at all.
constexpr std::string_view kAudiences = R"(
openapi: 3.1.0
paths:
  /public:
    get:
      x-tolvane-audiences: [public]
      responses:
        '200':
          content:
            application/json: {schema: {$ref: '#/components/schemas/Pet'}}
  /internal:
    get:
      x-vorn-audiences: [internal]
      parameters:
        - {name: q, in: query, schema: {$ref: '#/components/schemas/Internal'}}
  /untagged:
    post:
      parameters:
        - name: c
          in: query
          content: {application/json: {schema: {$ref: '#/components/schemas/OnlyInContent'}}}
      requestBody:
        content:
          application/json: {schema: {$ref: '#/components/schemas/Body'}}
  /empty-first:
    put:
      x-tolvane-audiences: []
      x-vorn-audiences: [public]
  /case:
    get: {x-tolvane-audiences: [Public]}
components:
  schemas:
    Pet:
      properties:
        owner: {$ref: '#/components/schemas/Owner'}
        kind: {discriminator: {propertyName: k, mapping: {dog: '#/components/schemas/Dog'}}}
    Owner: {items: {$ref: '#/components/schemas/Owner/properties/x'}}
    Dog: {not: {$ref: '#/components/schemas/NotFollowed'}}
    NotFollowed: {}
    Internal: {}
    OnlyInContent: {}
    Body: {}
    Unreached: {}
)";

TEST(FilterByAudience, NoSelectionChangesNothing) {
  OpenApi document = document_of(kAudiences);
  const OpenApi before = document;
  // An empty selection turns the filter off even in strict mode. Schemas that no operation
  // reaches, such as Unreached, stay too, because the whole document is compared with its copy.
  filter_by_audience(document, {}, true);
  EXPECT_EQ(document, before);
}

TEST(FilterByAudience, NotStrictKeepsOperationsWithoutAudiences) {
  OpenApi document = document_of(kAudiences);
  filter_by_audience(document, {"public"}, false);
  // /empty-first is kept because its empty x-tolvane-audiences list hides the x-vorn one and
  // counts as no audience at all. /case goes because `Public` is not `public`: names are compared
  // with their case.
  EXPECT_EQ(operations(document),
            (std::vector<std::string>{"/public:GET,", "/untagged:POST,", "/empty-first:PUT,"}));
  // Schemas are kept by following references from the surviving operations. Pet leads to Owner and
  // Dog, and the request body of /untagged gives Body. OnlyInContent is dropped although /untagged
  // is kept, since a parameter's `content` is not followed, and neither is `not`.
  EXPECT_EQ(schema_keys(document), (std::vector<std::string>{"Pet", "Owner", "Dog", "Body"}));
}

TEST(FilterByAudience, StrictKeepsOnlyMatchingOperations) {
  OpenApi document = document_of(kAudiences);
  filter_by_audience(document, {"public", "internal"}, true);
  // Strict mode drops operations without audiences, so /untagged goes and takes Body with it.
  // /empty-first goes as well, although its x-vorn list names `public`, because the empty first
  // list wins.
  EXPECT_EQ(operations(document), (std::vector<std::string>{"/public:GET,", "/internal:GET,"}));
  EXPECT_EQ(schema_keys(document), (std::vector<std::string>{"Pet", "Owner", "Dog", "Internal"}));

  OpenApi none = document_of(kAudiences);
  // With no match, every operation is dropped; no path is left, and since nothing is reached any
  // more, no schema either.
  filter_by_audience(none, {"nobody"}, true);
  EXPECT_TRUE(none.paths.empty());
  EXPECT_TRUE(none.components.schemas.empty());
}

TEST(CollectSchemaComponentRefs, WholeRestAsWrittenAndDecoded) {
  std::set<std::string> names;
  // The names are added to the caller's set. The reference into other.yaml adds nothing, as it
  // does not begin with the local prefix, and the longer pointer is not cut back to `Pet`.
  collect_schema_component_refs(testing::yaml_schema(R"(
$ref: '#/components/schemas/Pet/properties/id'
additionalProperties: {$ref: '#/components/schemas/a~1b'}
anyOf: [{$ref: '#/components/schemas/'}]
oneOf: [{$ref: 'other.yaml#/components/schemas/X'}]
)"),
                                names);
  // The bare prefix is long enough: its empty rest is a name. A rest with a pointer token also keeps the key
  // it decodes to.
  EXPECT_EQ(names, (std::set<std::string>{"", "Pet/properties/id", "a/b", "a~1b"}));
}

}  // namespace
}  // namespace tolvane::openapi
