// The subschema walk, the schema places and the reference-text rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "json/json_pointer.h"
#include "openapi/load/document_readers.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_walker.h"
#include "openapi/read/schema_test_support.h"

namespace tolvane::openapi {
namespace {

using testing::yaml_schema;

// Each walked schema as "pointer:description".
std::vector<std::string> walked(const Schema& root) {
  // The result is in pre-order: a schema is recorded before its children, and each child's pointer
  // is its parent's pointer plus the edge's own part.
  std::vector<std::string> seen;
  // The lambda calls itself, which needs a named type, so it is held in a std::function and
  // captures that variable by reference.
  std::function<void(const Schema&, const std::string&)> go = [&](const Schema& schema, const std::string& at) {
    seen.push_back(at + ":" + schema.description.value_or(""));
    for_each_subschema(schema, [&](const Schema& child, const SchemaEdge& edge) {
      go(child, at + schema_edge_pointer(edge));
    });
  };
  go(root, "#");
  return seen;
}

// The keywords stand in another order than the walk takes them, so the expected lists can't come
// from document order. The keys `a/b` and `c~d` need escaping in a pointer, and the schemas
// described as hidden sit under keywords the walk does not enter.
constexpr std::string_view kTree = R"(
description: root
allOf: [{description: all0}]
anyOf: [{description: any0}]
oneOf: [{description: one0}, {description: one1}]
additionalProperties: {description: extra}
items: {description: item}
properties:
  a/b: {description: ab, properties: {c~d: {description: cd}}}
  z: {description: z}
not: {description: hidden}
$defs: {D: {description: hidden}}
)";

TEST(SchemaWalker, ChildrenInTheFixedOrderWithTheirPointers) {
  // The order is properties, items, additionalProperties, oneOf, anyOf, allOf. It is depth first,
  // so `cd` below `a/b` comes before its parent's sibling `z`.
  EXPECT_EQ(walked(yaml_schema(kTree)),
            (std::vector<std::string>{"#:root", "#/properties/a~1b:ab", "#/properties/a~1b/properties/c~0d:cd",
                                      "#/properties/z:z", "#/items:item", "#/additionalProperties:extra",
                                      "#/oneOf/0:one0", "#/oneOf/1:one1", "#/anyOf/0:any0", "#/allOf/0:all0"}));
}

TEST(SchemaWalker, TreeWalkSeesRewritesAndCanSkipAndFail) {
  Schema schema = yaml_schema(kTree);
  // A visitor that replaces a schema has the replacement walked; Skip stops below it.
  std::vector<std::string> seen;
  walk_schema_tree(schema, [&](Schema& s, const SchemaEdge& edge) {
    seen.push_back(s.description.value_or(""));
    // The children are taken after the visitor returns, so `inner` from the new schema is walked
    // and the old child `cd` is not. The reference `s` is the tree's own node.
    if (s.description == "ab") s = yaml_schema("description: swapped\nitems: {description: inner}");
    // Skip holds back only what lies below the visited schema; `one1` and `any0` still follow
    // `one0`.
    return edge.kind == SchemaEdgeKind::OneOf ? Walk::Skip : Walk::Descend;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"root", "ab", "inner", "z", "item", "extra", "one0", "one1", "any0",
                                            "all0"}));
  // The swap made during the walk stays in the caller's schema.
  EXPECT_EQ(schema.properties.values.get(std::string("a/b"))->description, "swapped");

  int visits = 0;
  // The return type is written out because the two returns have different types, an error and a
  // Walk, which a lambda could not deduce to one.
  cli::Status status = walk_schema_tree(schema, [&](Schema& s, const SchemaEdge&) -> cli::Result<Walk> {
    ++visits;
    if (s.description == "item") return cli::errors::InvalidSpec{"spec.yaml", "stop"};
    return Walk::Descend;
  });
  EXPECT_FALSE(status.ok());
  // The visits are root, swapped, inner, z and item. The fifth returns the error, so extra and the
  // unions are not reached.
  EXPECT_EQ(visits, 5);

  // A boolean additionalProperties is no child.
  EXPECT_EQ(walked(yaml_schema("additionalProperties: true")), (std::vector<std::string>{"#:"}));
}

TEST(SchemaPlaces, EveryPlaceInVisitingOrder) {
  // Each schema here has a description, because the visitors below dereference it without a check.
  // Those described as "no", in `itemSchema` and under `webhooks`, are not places. `post` is
  // written before `get` to show that operations are not taken in document order.
  cli::Result<OpenApi, ReadError> document = read_openapi_yaml(R"(
openapi: 3.1.0
paths:
  /a:
    parameters: [{name: p, in: query, schema: {description: path-param}}]
    post:
      responses: {'200': {content: {application/json: {schema: {description: post-response}}}}}
    get:
      parameters:
        - name: q
          in: query
          schema: {description: op-param}
          content: {text/plain: {schema: {description: op-param-content}}}
      requestBody: {content: {application/json: {schema: {description: body}}}}
      responses:
        '200': {content: {application/json: {schema: {description: response}, itemSchema: {description: no}}}}
webhooks:
  hook: {get: {responses: {'200': {content: {a/b: {schema: {description: no}}}}}}}
components:
  requestBodies: {B: {content: {a/b: {schema: {description: component-body}}}}}
  responses: {R: {$ref: '#/x', content: {a/b: {schema: {description: component-response}}}}}
  parameters: {P: {name: p, content: {a/b: {schema: {description: component-param-content}}}}}
  schemas: {S: {description: component-schema, properties: {x: {description: below}}}}
)");
  ASSERT_TRUE(document.ok()) << document.error().text();
  std::vector<std::string> places;
  for_each_schema_place(std::as_const(*document), [&](const Schema& s) { places.push_back(*s.description); });
  // Components come first: schemas, parameters, responses, then request bodies. Within the path,
  // its own parameters precede the operations, `get` precedes `post`, and a parameter gives its
  // schema before its content. The component response is visited although it has a `$ref`.
  EXPECT_EQ(places, (std::vector<std::string>{"component-schema", "component-param-content", "component-response",
                                              "component-body", "path-param", "op-param", "op-param-content",
                                              "body", "response", "post-response"}));
  std::vector<std::string> every;
  walk_every_schema(*document, [&](Schema& s, const SchemaEdge&) { every.push_back(*s.description); });
  // Only S has a subschema, so the ten places become eleven schemas. `below` is second because the
  // tree under one place is finished before the next place is visited.
  EXPECT_EQ(every.size(), places.size() + 1);
  EXPECT_EQ(every[1], "below");

  int visits = 0;
  // An error from the visitor ends the iteration at once, so the count stays at three of the ten
  // places.
  cli::Status stopped = for_each_schema_place(*document, [&](Schema&) -> cli::Status {
    if (++visits == 3) return cli::errors::InvalidSpec{"spec.yaml", "stop"};
    return {};
  });
  EXPECT_FALSE(stopped.ok());
  EXPECT_EQ(visits, 3);
}

TEST(ReferenceText, SegmentsAndTokens) {
  // The prefix includes its final slash. Without that slash the text does not match, and with
  // nothing after it the rest is empty but present, so callers must tell nullopt from "".
  EXPECT_EQ(rest_after_prefix("#/components/schemas/Pet/properties/a~1b", kComponentSchemasPrefix),
            "Pet/properties/a~1b");
  EXPECT_EQ(rest_after_prefix("#/components/schemas", kComponentSchemasPrefix), std::nullopt);
  EXPECT_EQ(rest_after_prefix("#/components/schemas/", kComponentSchemasPrefix), "");
  // The name ends at the first slash and stays escaped; `a~1b` is not yet `a/b`.
  EXPECT_EQ(component_schema_ref_name("#/components/schemas/a~1b/items"), "a~1b");
  EXPECT_EQ(component_schema_ref_name("#/components/parameters/a"), std::nullopt);
  const auto split = split_after_prefix("#/components/schemas/Foo/properties/id", kComponentSchemasPrefix);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->name, "Foo");
  EXPECT_EQ(split->rest, "/properties/id");
  EXPECT_EQ(split_after_prefix("#/components/schemas/Foo", kComponentSchemasPrefix)->rest, "");
  // The text is split before it is decoded, so the slash from `A~1B` starts no new segment. The
  // double slash gives an empty segment, and `~01` ends as `~1`.
  EXPECT_EQ(decoded_segments_after_prefix("#/components/schemas/A~1B/items//~01", kComponentSchemasPrefix),
            (std::vector<std::string>{"A/B", "items", "", "~1"}));
  // An empty rest is one empty segment, not an empty list.
  EXPECT_EQ(decoded_segments_after_prefix("#/components/schemas/", kComponentSchemasPrefix),
            (std::vector<std::string>{""}));
  EXPECT_EQ(last_segment("/a/b~1c"), "b~1c");
  EXPECT_EQ(last_segment("abc"), "abc");
  EXPECT_EQ(last_segment(""), "");
  EXPECT_EQ(json::pointer_token("a/b~c"), "a~1b~0c");
  // `~01` gives `~1` here. Replacing `~0` before `~1` would make it a slash, and the round trip
  // with pointer_token would break.
  EXPECT_EQ(json::decode_pointer_token("a~1b~0c~01"), "a/b~c~1");
  EXPECT_EQ(component_schema_ref("pets Pet"), "#/components/schemas/pets Pet");
}

}  // namespace
}  // namespace tolvane::openapi
