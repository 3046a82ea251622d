// Edge cases of the schema, discriminator and example refusals of the raw document, each a small document and the
// first refusal these checks give in their order (or none).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "document_refusals/raw/discriminant_refusal.h"
#include "document_refusals/raw/document_value.h"
#include "document_refusals/raw/example_names.h"
#include "document_refusals/raw/example_refusals.h"
#include "document_refusals/raw/schema_refusals.h"
#include "document_refusals/raw/untyped_schema.h"
#include "document_refusals/shared/refusal_messages.h"

namespace tolvane::document_refusals {
namespace {

// "id: evidence" of the first refusal, or the empty text.
std::string first_refusal(std::string_view text) {
  auto parsed = parse_document_value(text);
  EXPECT_TRUE(parsed.ok()) << text;
  const json::Value document = std::move(parsed).value();
  // The checks run in a fixed order and the first finding ends the function, so a document with
  // several faults shows only the earliest. This check runs without vorn_strict while three later
  // ones run with it, which is why the table lets an integer default of 2.5 pass; the strict
  // answer has a test of its own.
  if (Refused found = check_schema_refusals(document, {.vorn_strict = false})) return found->text();
  // This check returns bare evidence without an id, so the id is put in front here to give the
  // same "id: evidence" form as the others.
  if (auto evidence = find_untyped_schema(document, {.vorn_strict = true})) return "type-not-defined: " + *evidence;
  if (Refused found = check_missing_discriminant_property(document)) return found->text();
  if (Refused found = check_duplicate_example_names(document, {.vorn_strict = true})) return found->text();
  if (Refused found = check_example_query_parameters(document)) return found->text();
  // The finding of this last check carries an id that refusal_id turns into text, so the line is
  // put together by hand instead of through text(). A case expecting one of its refusals also
  // proves that the five checks before it found nothing in that document.
  if (auto finding = check_example_refusals(document, TypeNaming::FromKeys, {.vorn_strict = true})) {
    return std::string(refusal_id(finding->id)) + ": " + finding->evidence;
  }
  // Reached only when all six checks passed; the table writes such cases with an empty refusal.
  return "";
}

struct Case {
  const char* name;
  const char* document;
  // The whole text that first_refusal returns, id included, because the table mixes refusals of
  // several ids.
  const char* refusal;
};

// Each document has to pass without vorn_strict and be refused with it. Testing only the strict
// run would not notice if the refusal spread to the plain one.
TEST(RawRefusalEdges, NumericDefaultsOfAnotherTypeAreRefusedUnderVornStrict) {
  // The first default is a number of the wrong kind, 2.5 for an integer, and the second is a text
  // for a number. The evidence prints the default as JSON, so the text keeps its quotes.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"components": {"schemas": {"P": {"properties": {"a": {"type": "integer", "default": 2.5}}}}}})",
       "default-not-valid-for-type: components/schemas/P/properties/a default 2.5"},
      {R"({"components": {"schemas": {"P": {"properties": {"a": {"type": "number", "default": "x"}}}}}})",
       "default-not-valid-for-type: components/schemas/P/properties/a default \"x\""},
  };
  for (const auto& [text, refusal] : cases) {
    auto parsed = parse_document_value(text);
    ASSERT_TRUE(parsed.ok()) << text;
    // The document is parsed once and both runs read the same tree, so the flag is the only
    // difference between them.
    const json::Value document = std::move(parsed).value();
    EXPECT_FALSE(check_schema_refusals(document, {.vorn_strict = false})) << text;
    Refused found = check_schema_refusals(document, {.vorn_strict = true});
    // An ASSERT and not an EXPECT, because the next line dereferences the finding.
    ASSERT_TRUE(found) << text;
    EXPECT_EQ(found->text(), refusal);
  }
}

// Many cases come as near pairs, in which a small change turns a refusal into a pass or back: a
// definitions route that exists and one that leads to Nope, or the tag " /API/", which counts as
// api once trimmed, beside apis, which does not. When changing a check, read both sides of its
// pair, since the passing side marks where the rule ends.
TEST(RawRefusalEdges, Table) {
  // Example names are compared by value and type: 1 and "1" differ, while {"a": 1, "b": 2} and
  // {"b": 2, "a": 1} are the same, and the evidence prints the repeated one in its own key order.
  // In the collision cases, the inline object under Pet's property owner takes the name PetOwner
  // and so meets the component of that name. A closed object there gives
  // example-unexpected-property and a scalar gives example-type-mismatch, but the scalar is
  // refused only when it is declared before Pet.
  const std::vector<Case> cases = {
      {"integer default 2.0 passes", R"({"components": {"schemas": {"P": {"properties": {
          "a": {"type": "integer", "default": 2.0}}}}}})", ""},
      {"integer default 2.5 passes but under vorn-strict", R"({"components": {"schemas": {"P": {"properties": {
          "a": {"type": "integer", "default": 2.5}}}}}})", ""},
      {"type list skips the default checks", R"({"components": {"schemas": {"P": {"properties": {
          "a": {"type": ["integer", "null"], "default": 1.5}}}}}})", ""},
      {"array default of a parameter is no list check", R"({"paths": {"/p": {"get": {"parameters": [
          {"name": "t", "in": "header", "schema": {"type": "array", "default": "a"}}]}}}})", ""},
      {"string default outside a plain enum passes", R"({"components": {"schemas": {"P": {"properties": {
          "a": {"type": "string", "enum": ["x"], "default": "y"}}}}}})", ""},
      {"one base without properties is not tested", R"({"components": {"schemas": {"N": {"type": "string"},
          "P": {"allOf": [{"$ref": "#/components/schemas/N"}]}}}})", ""},
      {"object base that only unions objects", R"({"components": {"schemas": {
          "A": {"properties": {"a": {}}}, "B": {"properties": {"b": {}}},
          "U": {"type": "object", "oneOf": [{"$ref": "#/components/schemas/A"}, {"$ref": "#/components/schemas/B"}]},
          "P": {"allOf": [{"$ref": "#/components/schemas/U"}], "properties": {"c": {}}}}}})", ""},
      {"a definitions route of a required property (Vorn alone refuses it)",
       R"({"paths": {"/p": {"post": {"requestBody": {"content": {
          "application/json": {"schema": {"required": ["t"], "properties": {
          "t": {"$ref": "#/components/schemas/Pet/definitions/Tag"}}}}}}}}},
          "components": {"schemas": {"Pet": {"definitions": {"Tag": {"type": "string"}}}}}})", ""},
      {"a definitions route to nothing", R"({"paths": {"/p": {"post": {"requestBody": {"content": {
          "application/json": {"schema": {"required": ["t"], "properties": {
          "t": {"$ref": "#/components/schemas/Pet/definitions/Nope"}}}}}}}}},
          "components": {"schemas": {"Pet": {"definitions": {"Tag": {"type": "string"}}}}}})",
       "unresolved-schema-reference: paths//p/post/requestBody/content/application/json/schema/properties/t "
       "reference #/components/schemas/Pet/definitions/Nope"},
      {"a $defs route of a required property (Vorn alone refuses it)",
       R"({"paths": {"/p": {"post": {"requestBody": {"content": {
          "application/json": {"schema": {"required": ["t"], "properties": {
          "t": {"$ref": "#/components/schemas/Pet/$defs/Tag"}}}}}}}}},
          "components": {"schemas": {"Pet": {"$defs": {"Tag": {"type": "string"}}}}}})", ""},
      {"a property named $defs is no definitions route", R"({"paths": {"/p": {"post": {"requestBody": {"content": {
          "application/json": {"schema": {"required": ["t"], "properties": {
          "t": {"$ref": "#/components/schemas/Pet/properties/$defs"}}}}}}}}},
          "components": {"schemas": {"Pet": {"properties": {"$defs": {"type": "string"}}}}}})", ""},
      {"only the first oneOf member is examined", R"({"paths": {"/p": {"post": {"requestBody": {"content": {
          "application/json": {"schema": {"oneOf": [{"type": "string"},
          {"required": ["o"], "properties": {"o": {"$ref": "#/components/schemas/Gone"}}}]}}}}}}}})", ""},
      {"a dangling reference through a chain keeps the property's place", R"({"paths": {"/p": {"post": {
          "requestBody": {"content": {"application/json": {"schema": {"required": ["o"], "properties": {
          "o": {"$ref": "#/components/schemas/Alias"}}}}}}}}},
          "components": {"schemas": {"Alias": {"$ref": "#/components/schemas/Gone"}}}})",
       "unresolved-schema-reference: paths//p/post/requestBody/content/application/json/schema/properties/o "
       "reference #/components/schemas/Gone"},
      {"a tag that only trims to api", R"({"paths": {"/p": {"get": {"tags": [" /API/ "],
          "parameters": [{"name": "q", "in": "query", "schema": {"enum": ["a"]}}]}}}})",
       "type-not-defined: GET /p parameter q"},
      {"apis is no api tag", R"({"paths": {"/p": {"get": {"tags": ["apis"], "responses": {"404": {}}}}}})", ""},
      {"a union told apart by a constant property", R"({"paths": {"/c": {"put": {"requestBody": {"content": {
          "application/json": {"schema": {"$ref": "#/components/schemas/Cat"}}}}}}},
          "components": {"schemas": {
          "Owner": {"properties": {"pet": {"oneOf": [{"$ref": "#/components/schemas/Dog"},
                                                     {"$ref": "#/components/schemas/Cat"}]}}},
          "Cat": {"properties": {"kind": {"enum": ["cat"]}}},
          "Dog": {"properties": {"kind": {"const": "dog"}}}}}})",
       "type-not-defined: components/schemas/Owner/properties/pet/oneOf/1"},
      {"names 1 and \"1\" differ", R"({"paths": {"/p": {"get": {"x-vorn-examples": [{"name": 1}, {"name": "1"}]}}}})",
       ""},
      {"names of objects in any order are the same", R"({"paths": {"/p": {"get": {"x-vorn-examples": [
          {"name": {"a": 1, "b": 2}}, {"name": {"b": 2, "a": 1}}]}}}})",
       "duplicate-example-name: GET /p x-vorn-examples name Object {\"b\": Number(2), \"a\": Number(1)}"},
      {"an ignored operation parameter removes the path item's", R"({"paths": {"/p": {
          "parameters": [{"name": "q", "in": "query", "required": true, "schema": {"type": "string"}}],
          "get": {"parameters": [{"name": "q", "in": "query", "x-vorn-ignore": true}],
                  "x-vorn-examples": [{"response": {}}]}}}})", ""},
      {"an example without query parameters but with a response is tested", R"({"paths": {"/p": {"get": {
          "parameters": [{"name": "q", "in": "query", "required": true, "schema": {"type": "string"}}],
          "x-vorn-examples": [{"response": {}}]}}}})",
       "example-missing-required-query-parameter: GET /p x-vorn-examples/0 query parameter q"},
      {"a text example is no mismatch for an integer parameter", R"({"paths": {"/p": {"get": {"parameters": [
          {"name": "q", "in": "query", "schema": {"type": "integer"}, "example": "2"}]}}}})", ""},
      {"an object example of a plain text error response", R"({"paths": {"/p": {"get": {"responses": {"404": {
          "content": {"application/json": {"schema": {"type": "string"}, "example": {"detail": "x"}}}}}}}}})",
       "example-type-mismatch: GET /p response 404 example {\"detail\":\"x\"}"},
      {"an inline object property against a later closed component", R"({"paths": {"/pets": {"get": {"responses": {
          "200": {"content": {"application/json": {"schema": {"$ref": "#/components/schemas/Pet"}}}}}}}},
          "components": {"schemas": {
          "Pet": {"properties": {"owner": {"properties": {"name": {"type": "string"}}}}},
          "PetOwner": {"type": "object", "properties": {"id": {}}, "additionalProperties": false}}}})",
       "example-unexpected-property: GET /pets components/schemas/Pet/properties/owner collides with PetOwner"},
      {"a scalar component named like a later component's inline object", R"({"paths": {"/o": {"get": {
          "responses": {"200": {"content": {"application/json": {
          "schema": {"$ref": "#/components/schemas/PetOwner"}}}}}}}},
          "components": {"schemas": {"PetOwner": {"type": "string"},
          "Pet": {"properties": {"owner": {"properties": {"name": {"type": "string"}}}}}}}})",
       "example-type-mismatch: GET /o components/schemas/PetOwner collides with "
       "components/schemas/Pet/properties/owner"},
      {"a scalar component after the inline object's component", R"({"paths": {"/o": {"get": {
          "responses": {"200": {"content": {"application/json": {
          "schema": {"$ref": "#/components/schemas/PetOwner"}}}}}}}},
          "components": {"schemas": {"Pet": {"properties": {"owner": {"properties": {"name": {"type": "string"}}}}},
          "PetOwner": {"type": "string"}}}})", ""},
  };
  // A failure prints the case's name, as the document text alone would be hard to find in the
  // table.
  for (const Case& c : cases) EXPECT_EQ(first_refusal(c.document), c.refusal) << c.name;
}

// The operation a component refusal names is the first whose response walk reaches the schema, and that walk
// stops 40 levels down: an earlier operation that reaches it only deeper is passed over, and one that reaches
// nothing of it is never named.
TEST(RawRefusalEdges, ComponentRefusalNamesTheFirstOperationWhoseWalkReachesTheSchema) {
  // Gives one path entry whose GET answers 200 with a JSON schema that refers to the given
  // component. It has no comma at either end, so the caller decides on the order and the joining
  // of the paths.
  auto response = [](const std::string& path, const std::string& component) {
    return "\"" + path + "\": {\"get\": {\"responses\": {\"200\": {\"content\": {\"application/json\": {" +
           "\"schema\": {\"$ref\": \"#/components/schemas/" + component + "\"}}}}}}}";
  };
  // Builds a document in which /deep reaches Pet only through the given number of linking
  // components. The count has to be at least 1: with 0 no C0 would be written, and the reference
  // from /deep would lead nowhere.
  auto document_reaching_through = [&](int links) {
    std::string chain;
    for (int i = 0; i < links; ++i) {
      // The last link points at Pet and each earlier one at its successor. With 2 links, C0 refers
      // to C1 and C1 to Pet; with 1, C0 refers to Pet directly.
      const std::string next = i + 1 == links ? "Pet" : "C" + std::to_string(i + 1);
      // Each link starts with a comma because the chain is appended after the entry for Other, the
      // last of the fixed components.
      chain += ", \"C" + std::to_string(i) + "\": {\"properties\": {\"n\": {\"$ref\": \"#/components/schemas/" +
               next + "\"}}}";
    }
    // The order of the paths is what the test rests on. /deep comes first, so it is named whenever
    // its walk gets as far as Pet; /none comes before /pets but reaches only Other, so naming it
    // would be an error; /pets refers to Pet directly and is the fallback. With /pets in front,
    // both documents would give the same answer.
    return "{\"paths\": {" + response("/deep", "C0") + ", " + response("/none", "Other") + ", " +
           response("/pets", "Pet") + "}, \"components\": {\"schemas\": {" +
           "\"Pet\": {\"properties\": {\"owner\": {\"properties\": {\"name\": {\"type\": \"string\"}}}}}, " +
           "\"PetOwner\": {\"type\": \"object\", \"properties\": {\"id\": {}}, \"additionalProperties\": false}, " +
           "\"Other\": {\"type\": \"object\"}" + chain + "}}}";
  };
  // The collision is the same in both documents, so the two expectations differ in nothing but the
  // operation they name.
  const std::string collision = " components/schemas/Pet/properties/owner collides with PetOwner";
  // With 40 links the chain runs from C0 to C39 and Pet is the 40th reference below C0, the last
  // level that the walk still reaches, so /deep is named.
  EXPECT_EQ(first_refusal(document_reaching_through(40)), "example-unexpected-property: GET /deep" + collision);
  // One more link puts Pet at the 41st reference, beyond the limit. /deep is passed over, /none
  // has nothing to do with Pet, and /pets is named. The two counts together pin the limit from
  // both sides, so a change of it by one level either way fails one of these lines.
  EXPECT_EQ(first_refusal(document_reaching_through(41)), "example-unexpected-property: GET /pets" + collision);
}

}  // namespace
}  // namespace tolvane::document_refusals
