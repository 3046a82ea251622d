// The walk over the schemas of a document and the two collectors of declared values.
#include "departures/rules/declared_values.h"

#include <gtest/gtest.h>

#include "ir/support/documents.h"

namespace tolvane::departures {
namespace {

// Tests the walk that hands each schema of an OpenAPI document to a callback, and the two
// collectors that run inside such a callback. This document places a schema in each position of
// interest and gives it a distinct description, so the order of the walk can be read off as a list
// of names. The second test uses a smaller document whose examples and constants lie at the edges
// of what the collectors accept.
const char* const kDocument = R"(
openapi: 3.0.0
components:
  schemas:
    A: {description: A, properties: {p: {description: A.p}}, items: {description: A.items},
        additionalProperties: {description: A.extra}, oneOf: [{description: A.one}], anyOf: [{description: A.any}],
        allOf: [{description: A.all}], not: {const: hidden}}
  parameters:
    P: {name: p, in: query, schema: {description: P}, content: {text/plain: {schema: {description: P.content}}}}
  requestBodies:
    B: {content: {application/json: {schema: {description: B}}}}
  responses:
    R: {description: r, content: {application/json: {schema: {description: R}}}}
paths:
  /x:
    parameters: [{name: q, in: query, schema: {description: path-level}}]
    post:
      parameters: [{name: r, in: query, schema: {description: operation-level}}]
      requestBody: {content: {application/json: {schema: {description: body}}}}
      responses: {'200': {description: ok, content: {application/json: {schema: {description: response}}}}}
webhooks:
  hook:
    post:
      requestBody: {content: {application/json: {schema: {description: webhook}}}}
      responses: {}
)";

TEST(VisitDocumentSchemas, ComponentsParametersBodiesResponsesThenOperations) {
  const openapi::OpenApi document = ir::testing::document(kDocument);
  std::vector<std::string> seen;
  // A schema without a description is recorded as `?`, so an unexpected visit shows up in the
  // list. The one under `not` has none and would appear that way.
  visit_document_schemas(&document,
                         [&](const openapi::Schema& schema) { seen.push_back(schema.description.value_or("?")); });
  // The walk goes by kind: parameters of paths and operations come directly after the component
  // parameters, before the bodies `B` and `R`. The schema of the webhook and the one under `not`
  // are not visited.
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "A.p", "A.items", "A.extra", "A.one", "A.any", "A.all", "P",
                                            "P.content", "path-level", "operation-level", "B", "R", "body",
                                            "response"}));
  // A null document is allowed and simply yields no calls.
  std::size_t none = 0;
  visit_document_schemas(nullptr, [&](const openapi::Schema&) { ++none; });
  EXPECT_EQ(none, 0u);
}

TEST(VisitDocumentSchemas, Collectors) {
  const openapi::OpenApi document = ir::testing::document(R"(
openapi: 3.0.0
components:
  schemas:
    Id: {type: ['null', integer], format: int64, example: 9223372036854775807,
         examples: [9223372036854775808, -9223372036854775808, 12.0, '5', 1]}
    Number: {type: number, format: int64, example: 3}
    Twice: {type: integer, format: int64, allOf: [{type: integer, format: int64, example: 1}], example: 1}
    Kind: {const: fixed, not: {const: hidden}, items: {const: item}}
)");
  // The sets are filled across all the calls of the callback, so the example 1, found in `Id` and
  // twice in `Twice`, is kept once.
  std::set<std::int64_t> examples;
  std::set<std::string> consts;
  visit_document_schemas(&document, [&](const openapi::Schema& schema) {
    collect_int64_examples(examples, schema);
    collect_const_strings(consts, schema);
  });
  // Both ends of the 64-bit range are kept, while 9223372036854775808 is one too large. The values
  // 12.0 and '5' are not integers, and the 3 of `Number` is left out because its type is `number`
  // despite the format. A type list that also allows null still counts as integer.
  EXPECT_EQ(examples, (std::set<std::int64_t>{std::numeric_limits<std::int64_t>::min(), 1,
                                              std::numeric_limits<std::int64_t>::max()}));
  // `item` is found because the walk enters `items`; `hidden` is missing because it does not enter
  // `not`.
  EXPECT_EQ(consts, (std::set<std::string>{"fixed", "item"}));
}

}  // namespace
}  // namespace tolvane::departures
