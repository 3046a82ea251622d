// The schema name refusals on small documents, and reference graphs whose paths are too many to walk one by one.
#include "name_refusals/schema_name_refusals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/error.h"
#include "document_refusals/raw/document_value.h"
#include "ir/support/documents.h"

namespace tolvane::name_refusals {
namespace {

// Parses the text twice, because the check reads both the raw tree and the typed document. The
// default budget is the walk's own, so a test that passes none runs under the same limit as a
// default-made walk.
std::string check(const std::string& yaml, std::size_t budget = PropertyReferenceWalk{}.budget) {
  base::Result<json::Value, openapi::ReadError> tree = document_refusals::parse_document_value(yaml);
  EXPECT_TRUE(tree.ok());
  const openapi::OpenApi document = ir::testing::document(yaml);
  const document_refusals::Refused found = check_schema_name_refusals(*tree, document, "api.yaml", budget,
                                                                      {.vorn_strict = true});
  return found ? found->text() : "";
}

TEST(SchemaNameRefusals, ComponentDeclarations) {
  const std::string head = "openapi: 3.0.0\npaths: {}\ncomponents:\n  schemas:\n";
  // Other takes the type name Pet by declaration. That is refused only because the schemas differ;
  // with equal schemas, as in the next check, the two may share the name.
  EXPECT_EQ(check(head + "    Pet: {type: object}\n    Other: {type: string, x-tolvane-type-name: Pet}\n"),
            "type-name-collision: component schemas \"Pet\" and \"Other\" both declare type Pet "
            "with different schemas; give them distinct names");
  EXPECT_EQ(check(head + "    Pet: {type: object}\n    Other: {type: object, x-tolvane-type-name: Pet}\n"), "");
  EXPECT_EQ(check(head + "    '12345': {type: object}\n"),
            "type-name-not-letter-led: #/components/schemas/12345 cannot form a letter-led type "
            "name; give it a valid declared type name");
  // Not every key made of digits is refused: 12345 above is, while 9999 and this long run of nines
  // are accepted.
  EXPECT_EQ(check(head + "    '9999': {type: object}\n    '99999999999999999999999': {type: object}\n"), "");
  // The property y refers to x, which contains y again, so each step of the walk would add one
  // more part to the generated name without end.
  EXPECT_EQ(check(head + "    A:\n      type: object\n      properties:\n"
                         "        x: {properties: {y: {$ref: '#/components/schemas/A/properties/x'}}}\n"),
            "generated-file-name-too-long: #/components/schemas/A has a recursive inline property reference "
            "(\"#/components/schemas/A/properties/x\" comes back to itself) whose generated filename grows without "
            "bound; use a named component reference: move the schema it points at into a component schema of its "
            "own and point each `$ref` to it there");
}

// Twenty properties, each of which refers to the next twice: 2^20 paths through the component.
std::string property_diamond(int levels, bool closed) {
  // Each property p0 to p(levels - 1) reaches the next one by two routes, directly through a and
  // through the items of b, so the number of paths doubles at every level.
  std::string yaml = "openapi: 3.0.0\npaths: {}\ncomponents:\n  schemas:\n    C:\n      properties:\n";
  for (int i = 0; i < levels; ++i) {
    const std::string next = "'#/components/schemas/C/properties/p" + std::to_string(i + 1) + "'";
    yaml += "        p" + std::to_string(i) + ": {properties: {a: {$ref: " + next + "}, b: {items: {$ref: " + next +
            "}}}}\n";
  }
  // The last property either ends the graph as a plain string or refers back to p0, which turns
  // every path into a cycle.
  yaml += "        p" + std::to_string(levels) + ": " +
          (closed ? "{properties: {back: {$ref: '#/components/schemas/C/properties/p0'}}}\n" : "{type: string}\n");
  return yaml;
}

TEST(SchemaNameRefusals, ADiamondOfPropertyReferencesIsWalkedOnce) {
  const auto start = std::chrono::steady_clock::now();
  // With 20 levels there are 1,048,576 paths but only 21 properties on the chain. A walk that
  // follows each path separately would risk the time limit below, which covers the open and the
  // closed graph together.
  EXPECT_EQ(check(property_diamond(20, false)), "");
  // Only the kind of refusal is looked for, so the test does not depend on which reference the
  // message names.
  EXPECT_TRUE(check(property_diamond(20, true)).find("generated-file-name-too-long") != std::string::npos);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(SchemaNameRefusals, AWalkBeyondItsBudgetIsRefused) {
  // The same graph passes under the default budget. A budget of 30 is too small for it, and the
  // walk then ends in a refusal that names the component instead of silently accepting what it has
  // not seen.
  EXPECT_EQ(check(property_diamond(20, false), 30),
            "heap-exhausted: components/schemas/C");
}

TEST(SchemaNameRefusals, InlineDeclarationsAndReferences) {
  // Both inline schemas declare Address, one with street and one with city. The first one met is
  // kept, and the later one, in B, is reported against it.
  const std::string yaml =
      "openapi: 3.0.0\ncomponents:\n  schemas:\n"
      "    A: {properties: {home: {x-tolvane-type-name: Address, properties: {street: {type: string}}}}}\n"
      "    B: {properties: {work: {x-tolvane-type-name: Address, properties: {city: {type: string}}}}}\n"
      "paths: {}\n";
  EXPECT_EQ(check(yaml), "type-name-collision: #/components/schemas/B declares type Address "
                         "inline with a different schema than the inline declaration in "
                         "#/components/schemas/A; give them distinct declared type names");
  // The target exists, but it lies under definitions and not under components/schemas, so the
  // reference yields no type name.
  const std::string definitions =
      "openapi: 3.0.0\ndefinitions: {Pet: {type: object}}\npaths:\n  /pets:\n    get:\n      responses:\n"
      "        '200': {description: ok, content: {application/json: {schema: {$ref: '#/definitions/Pet'}}}}\n";
  EXPECT_EQ(check(definitions), "type-name-not-letter-led: GET /pets reference "
                                "\"#/definitions/Pet\" forms an empty object type name; use a "
                                "component schema reference");
}

// Components are walked once for both checks: the findings keep the order of each check's own walk.
TEST(SchemaNameRefusals, ComponentWalkKeepsEachChecksOrder) {
  // allOf before oneOf for the references, whatever the order of the members.
  const std::string references =
      "openapi: 3.0.0\ndefinitions: {P: {type: object}, Q: {properties: {a: {}}}}\ncomponents:\n  schemas:\n"
      "    C: {oneOf: [{$ref: '#/definitions/Q'}], allOf: [{$ref: '#/definitions/P'}]}\npaths: {}\n";
  // The oneOf with its reference to Q is written first, yet the message must name P, from the
  // allOf.
  EXPECT_EQ(check(references), "type-name-not-letter-led: #/components/schemas/C reference "
                               "\"#/definitions/P\" forms an empty object type name; use a "
                               "component schema reference");
  // An ignored inline schema still declares its type name; nothing below it is looked at.
  const std::string ignored =
      "openapi: 3.0.0\ncomponents:\n  schemas:\n"
      "    A: {properties: {home: {x-tolvane-type-name: Address, x-tolvane-ignore: true,\n"
      "        properties: {p: {$ref: '#/definitions/P'}}}}}\n"
      "    B: {properties: {work: {x-tolvane-type-name: Address, properties: {city: {type: string}}}}}\n"
      "definitions: {P: {type: object}}\npaths: {}\n";
  // Address from the ignored schema in A still collides with the one in B. The reference to P
  // beneath it goes unreported, although a reference of that kind is refused in the check above.
  EXPECT_EQ(check(ignored), "type-name-collision: #/components/schemas/B declares type Address "
                            "inline with a different schema than the inline declaration in "
                            "#/components/schemas/A; give them distinct declared type names");
}

}  // namespace
}  // namespace tolvane::name_refusals
