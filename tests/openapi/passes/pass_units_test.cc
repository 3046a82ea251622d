// Pass behaviour that a whole load cannot show, because later passes of the sequence change it again (deep
// pointers, escaped names, type lists) or because its input comes from another pass (inlined schema names).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "openapi/load/document_readers.h"
#include "openapi/passes/component_renames.h"
#include "openapi/passes/drop_dangling_schema_refs.h"
#include "openapi/passes/float_types.h"
#include "openapi/passes/inlined_schema_refs.h"
#include "openapi/passes/load_validations.h"
#include "openapi/passes/parameter_schema_refs.h"
#include "openapi/passes/path_pointer_refs.h"
#include "openapi/passes/type_name_overrides.h"
#include "openapi/read/schema_test_support.h"

namespace tolvane::openapi {
namespace {

using testing::yaml_schema;

// A document that fails to parse marks the test as failed but does not stop it, because the fatal
// ASSERT macros only work in functions that return void. The caller then goes on with an empty
// OpenApi, so the parse error printed here is the first failure to look at when later checks fail
// too.
OpenApi document_of(std::string_view yaml) {
  base::Result<OpenApi, ReadError> read = read_openapi_yaml(yaml);
  EXPECT_TRUE(read.ok()) << (read ? "" : read.error().text());
  return read ? std::move(read).value() : OpenApi{};
}

// The names come in the iteration order of the component map, so comparing the whole list checks
// the position of a renamed component as well as which names are gone.
std::vector<std::string> schema_keys(const OpenApi& document) {
  std::vector<std::string> keys;
  for (const auto& [name, schema] : document.components.schemas) keys.push_back(name);
  return keys;
}

// The entries of the map overlap on purpose: Bar is both a new name and an old one, and two keys
// compete for the text c~1d. A reference therefore gives a different result if the lookup is
// repeated or tried in another order.
TEST(RewriteSchemaRef, NameIsTheFirstSegmentAsWrittenElseDecoded) {
  SchemaRenames renames;
  renames.insert_or_assign("Foo", "Bar");
  renames.insert_or_assign("a/b", "AB");
  renames.insert_or_assign("Bar", "Baz");
  // In a JSON pointer ~1 stands for a slash, so the segment c~1d equals this key as written and
  // the next key, c/d, once decoded. With both present, the result Written shows that the
  // undecoded text is looked up first.
  renames.insert_or_assign("c~1d", "Written");
  renames.insert_or_assign("c/d", "Decoded");
  struct Case {
    std::string before;
    std::string after;
  };
  // The name ends at the next slash and must match as a whole, so FooBar is not touched by the
  // entry for Foo, and what follows the name is carried over unchanged. Text that does not begin
  // with the local components prefix, such as a reference into another file or a bare name, stays
  // as it is.
  const std::vector<Case> cases = {
      {"#/components/schemas/Foo", "#/components/schemas/Bar"},  // looked up once: never on to Baz
      {"#/components/schemas/Foo/properties/id", "#/components/schemas/Bar/properties/id"},
      {"#/components/schemas/Bar", "#/components/schemas/Baz"},
      {"#/components/schemas/FooBar", "#/components/schemas/FooBar"},
      {"#/components/schemas/a~1b", "#/components/schemas/AB"},  // the pointer token of the key a/b
      {"#/components/schemas/a~1b/items", "#/components/schemas/AB/items"},
      {"#/components/schemas/c~1d", "#/components/schemas/Written"},  // a key written so wins
      {"#/components/schemas/", "#/components/schemas/"},
      {"other.yaml#/components/schemas/Foo", "other.yaml#/components/schemas/Foo"},
      {"Foo", "Foo"},
  };
  for (const Case& c : cases) {
    // The rewrite works in place, so each case gets its own copy and c.before stays intact for the
    // failure message.
    std::string text = c.before;
    rewrite_schema_ref(renames, text);
    EXPECT_EQ(text, c.after) << c.before;
  }
}

// Three spellings meet two keys: a~1b decodes to the key a/b, c~1d is itself a key, and a~1c
// decodes to a/c, which no component has. Only the last one is dangling.
TEST(DropDanglingSchemaRefs, AnEscapedNameResolvesAsItsDecodedName) {
  OpenApi document = document_of(R"(
openapi: 3.0.0
components:
  schemas:
    a/b: {type: object}
    c~1d: {type: object}
    User:
      properties:
        slashed: {$ref: '#/components/schemas/a~1b'}
        raw: {$ref: '#/components/schemas/c~1d'}
        gone: {$ref: '#/components/schemas/a~1c'}
)");
  // The warnings argument is left out here; the schemas are changed in the same way without it.
  drop_dangling_schema_refs(document);
  const auto& properties = document.components.schemas.get("User")->properties.values;
  // A reference that resolves through decoding keeps its escaped spelling; it is not rewritten to
  // the decoded name.
  EXPECT_EQ(properties.get("slashed")->reference, "#/components/schemas/a~1b");
  EXPECT_FALSE(properties.get("slashed")->unresolved_reference);
  // A name written as it is keyed still resolves, as it did before names were decoded.
  EXPECT_EQ(properties.get("raw")->reference, "#/components/schemas/c~1d");
  // A dropped reference is cleared and leaves its mark in unresolved_reference, which tells this
  // schema from one that never had a reference.
  EXPECT_FALSE(properties.get("gone")->reference);
  EXPECT_TRUE(properties.get("gone")->unresolved_reference);
}

// Only the places that hold a dangling reference are named and changed, each under its own name, in place order,
// among places that hold none.
TEST(DropDanglingSchemaRefs, EachPlaceWithADanglingReferenceIsNamedInOrder) {
  // Gone, Lost and Missing have no component, while the 200 response and Shop refer to the
  // existing Pet. The dangling references sit at different depths: directly in a parameter schema,
  // below items in a response, and below a component property.
  OpenApi document = document_of(R"(
openapi: 3.0.0
paths:
  /pets:
    get:
      parameters:
        - {name: a, in: query, schema: {type: string}}
        - {name: b, in: query, schema: {$ref: '#/components/schemas/Gone'}}
      responses:
        '200': {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/Pet'}}}}
        '404': {description: no, content: {application/json: {schema: {items: {$ref: '#/components/schemas/Lost'}}}}}
components:
  schemas:
    Pet: {type: object}
    Owner: {properties: {pet: {$ref: '#/components/schemas/Missing'}}}
    Shop: {properties: {pet: {$ref: '#/components/schemas/Pet'}}}
)");
  base::Warnings warnings;
  drop_dangling_schema_refs(document, &warnings);
  std::vector<std::string> places;
  for (const base::Warning& warning : warnings) places.push_back(warning.place);
  // Components are reported before paths although the YAML lists paths first. The double slash
  // comes from joining paths/ with the key /pets, which keeps its own leading slash, and
  // parameters/1 is the second parameter, b, as list positions count from zero.
  EXPECT_EQ(places, (std::vector<std::string>{"components/schemas/Owner/properties/pet",
                                              "paths//pets/get/parameters/1/schema",
                                              "paths//pets/get/responses/404/content/application/json/schema/items"}));
  EXPECT_TRUE(document.components.schemas.get("Owner")->properties.values.get("pet")->unresolved_reference);
  EXPECT_EQ(document.components.schemas.get("Shop")->properties.values.get("pet")->reference,
            "#/components/schemas/Pet");
}

// A and C both ask for the name B, which a third component already holds without being renamed.
// This covers a clash between two renames and a clash between a rename and an existing key.
TEST(RenameComponentSchemas, FirstClaimKeepsAKeyAndEmptyMapChangesNothing) {
  OpenApi document = document_of(R"(
openapi: 3.1.0
components:
  schemas:
    A: {description: a}
    B: {description: b}
    C: {description: c}
    Use:
      properties:
        a: {$ref: '#/components/schemas/A'}
        b: {$ref: '#/components/schemas/B'}
)");
  // The rename changes the document in place, so a copy is needed to show that an empty map leaves
  // everything equal.
  const OpenApi before = document;
  rename_component_schemas(document, {});
  EXPECT_EQ(document, before);

  SchemaRenames renames;
  renames.insert_or_assign("A", "B");
  renames.insert_or_assign("C", "B");
  rename_component_schemas(document, renames);
  // A comes first in the document and takes the key B. The component that was called B and the
  // renamed C both find the key claimed and are dropped, which leaves B, described as a, and Use.
  EXPECT_EQ(schema_keys(document), (std::vector<std::string>{"B", "Use"}));
  EXPECT_EQ(document.components.schemas.get(std::string("B"))->description, "a");
  const Schema& use = *document.components.schemas.get(std::string("Use"));
  // The reference to A is rewritten, while the one to B keeps its text. Both now lead to the
  // schema that was A, since the old B is gone.
  EXPECT_EQ(use.properties.values.get(std::string("a"))->reference, "#/components/schemas/B");
  EXPECT_EQ(use.properties.values.get(std::string("b"))->reference, "#/components/schemas/B");
}

// Both spellings of the extension ask for Pet. First comes earlier and keeps the name, Second is
// dropped, and the reference to Second is turned to Pet, so it now leads to the schema of First
// instead of dangling.
TEST(TypeNameOverrides, TwoComponentsWithOneOverride) {
  OpenApi document = document_of(R"(
openapi: 3.1.0
components:
  schemas:
    First: {x-tolvane-type-name: Pet, description: first}
    Second: {x-vorn-type-name: Pet, description: second}
    Ref: {$ref: '#/components/schemas/Second'}
)");
  apply_type_name_overrides(document);
  EXPECT_EQ(schema_keys(document), (std::vector<std::string>{"Pet", "Ref"}));
  EXPECT_EQ(document.components.schemas.get(std::string("Pet"))->description, "first");
  EXPECT_EQ(document.components.schemas.get(std::string("Ref"))->reference, "#/components/schemas/Pet");
  // Slash and tilde, the two characters that a JSON pointer has to escape, become spaces. The
  // outer spaces are not trimmed at this step.
  EXPECT_EQ(schema_type_name_override(yaml_schema("{x-tolvane-type-name: ' a/b~c '}")), " a b c ");
  // Values without any visible character count as no override, so such a component keeps its own
  // key.
  EXPECT_EQ(schema_type_name_override(yaml_schema("{x-tolvane-type-name: '', x-vorn-type-name: ' '}")),
            std::nullopt);
}

TEST(RewriteFloatType, TypeListsKeepTheirLength) {
  // The entry float becomes number although the list already has a number, and the two are not
  // merged. Once an entry is rewritten, the format is removed with it.
  Schema schema = yaml_schema("{type: [float, number], format: x}");
  rewrite_float_type(schema);
  EXPECT_EQ(schema.ty, TypeField(std::vector<std::string>{"number", "number"}));
  EXPECT_FALSE(schema.format.has_value());
  // The comparison is case-sensitive: Float is not float, so nothing is rewritten and the format
  // stays. The number in the list is not enough to drop it.
  Schema untouched = yaml_schema("{type: [Float, number], format: x}");
  rewrite_float_type(untouched);
  EXPECT_EQ(untouched.format, "x");
}

// Aliases of different length lead to B: A in one step, Chain in two by way of A. Loop and Loop2
// refer to each other and never reach B. The operation uses them from a request body, directly
// from response content, and from below items.
constexpr std::string_view kAliases = R"(
openapi: 3.1.0
paths:
  /a:
    post:
      requestBody:
        content:
          application/json: {schema: {$ref: '#/components/schemas/A'}}
      responses:
        '200':
          content:
            application/json: {schema: {$ref: '#/components/schemas/A/properties/x'}}
            text/plain: {schema: {$ref: '#/components/schemas/Chain'}}
            text/csv: {schema: {items: {$ref: '#/components/schemas/A'}}}
        '201':
          content:
            application/json: {schema: {$ref: '#/components/schemas/Loop'}}
components:
  schemas:
    A: {$ref: '#/components/schemas/B'}
    B: {type: object, x-origin: inlined}
    Chain: {$ref: '#/components/schemas/A'}
    Loop: {$ref: '#/components/schemas/Loop2'}
    Loop2: {$ref: '#/components/schemas/Loop'}
)";

// The set passed in names the schemas that count as inlined, here only B. A reference directly in
// response content is followed from alias to alias until it reaches a name in that set, and then
// points there.
TEST(RewriteInlinedSchemaRefs, ResponseSchemasSkipTheAliasChain) {
  OpenApi document = document_of(kAliases);
  rewrite_inlined_schema_refs(document, {"B"});
  const Operation& post = *document.paths.get(std::string("/a"))->post;
  // The request body refers to A just as a response does, but it is left alone.
  EXPECT_EQ(post.request_body->content.get(std::string("application/json"))->schema->reference,
            "#/components/schemas/A");
  const Response& ok = *post.responses.get(std::string("200"));
  // This reference was A/properties/x. The chain is followed from the component name A alone, and
  // the rest of the pointer is gone from the result.
  EXPECT_EQ(ok.content.get(std::string("application/json"))->schema->reference, "#/components/schemas/B");
  EXPECT_EQ(ok.content.get(std::string("text/plain"))->schema->reference, "#/components/schemas/B");
  // Only the outermost schema of the content is rewritten; a reference below items keeps its
  // alias.
  EXPECT_EQ(ok.content.get(std::string("text/csv"))->schema->items->reference, "#/components/schemas/A");
  const Response& created = *post.responses.get(std::string("201"));
  // Following Loop comes back to Loop without meeting a listed name, so the search has to end at
  // the cycle and the reference stays as written.
  EXPECT_EQ(created.content.get(std::string("application/json"))->schema->reference, "#/components/schemas/Loop");
  // A component's own reference is not rewritten.
  EXPECT_EQ(document.components.schemas.get(std::string("Chain"))->reference, "#/components/schemas/A");

  OpenApi untouched = document_of(kAliases);
  const OpenApi before = untouched;
  // The x-origin member of B has no effect here: with an empty set nothing is rewritten, and
  // neither is anything with a name that no alias leads to.
  rewrite_inlined_schema_refs(untouched, {});
  EXPECT_EQ(untouched, before);
  rewrite_inlined_schema_refs(untouched, {"Elsewhere"});
  EXPECT_EQ(untouched, before);
}

// Both header schemas declare properties and still pass. In the first list object stands behind
// string, and in the second it does not occur.
TEST(CheckHeaderParameterSchemas, ATypeListLedByAnotherTypePasses) {
  const OpenApi document = document_of(R"(
openapi: 3.1.0
paths:
  /a:
    get:
      parameters:
        - {name: X-C, in: header, schema: {type: [string, object], properties: {}}}
        - {name: X-D, in: header, schema: {type: ['null'], properties: {}}}
)");
  EXPECT_TRUE(check_header_parameter_schemas(document.paths, "spec.yaml").ok());
}

// Levels of four properties, each referring to the next level: 4^15 copies if nothing stopped them.
std::string fanning_out(bool through_paths) {
  std::string text = "openapi: 3.1.0\n";
  text += through_paths ? "paths:\n" : "paths: {}\ncomponents:\n  parameters:\n";
  // The levels run from 0 to 14 and each refers to the one after it.
  for (int level = 0; level < 15; ++level) {
    const std::string next = std::to_string(level + 1);
    // The target has to be spelled as a JSON pointer: ~1l1 stands for the path key /l1 and a~1b
    // for the media type a/b.
    const std::string target = through_paths ? "#/paths/~1l" + next + "/get/responses/200/content/a~1b/schema"
                                             : "#/components/parameters/p" + next + "/schema";
    std::string properties;
    for (int i = 0; i < 4; ++i) {
      // Level 14 ends in empty schemas, because its next level, 15, is not written. The trailing
      // comma is allowed in a YAML flow mapping.
      properties += "p" + std::to_string(i) + ": " + (level < 14 ? "{$ref: '" + target + "'}" : "{}") + ", ";
    }
    const std::string schema = "{properties: {" + properties + "}}";
    if (through_paths) {
      text += "  /l" + std::to_string(level) + ": {get: {responses: {'200': {content: {a/b: {schema: " + schema +
              "}}}}}}\n";
    } else {
      text += "    p" + std::to_string(level) + ": {name: p, schema: " + schema + "}\n";
    }
  }
  return text;
}

TEST(PointerCopies, AFanOutOfReferencesIsRefusedInsteadOfExhaustingMemory) {
  OpenApi parameters = document_of(fanning_out(false));
  base::Status status = inline_parameter_schema_refs(parameters, "spec.yaml");
  ASSERT_FALSE(status.ok());
  // With fourfold growth, nine levels already give 4^9 = 262144 copies, more than the limit of
  // 100000, so the fifteen levels are refused long before they are expanded.
  EXPECT_EQ(base::error_message(status.error()),
            "invalid OpenAPI document spec.yaml: references into the schemas of component parameters expand into "
            "more than 100000 copied schemas; tolvane does not expand them further");

  OpenApi paths = document_of(fanning_out(true));
  status = inline_path_pointer_refs(paths.paths, "spec.yaml");
  ASSERT_FALSE(status.ok());
  EXPECT_TRUE(base::error_message(status.error()).find("response schemas of operations expand") != std::string::npos);

  // Three levels stay far below the limit and are expanded in full.
  OpenApi small = document_of(R"(
openapi: 3.1.0
components:
  parameters:
    a: {name: a, schema: {properties: {x: {$ref: '#/components/parameters/b/schema'}}}}
    b: {name: b, schema: {properties: {y: {$ref: '#/components/parameters/c/schema'}}}}
    c: {name: c, schema: {type: string}}
)");
  // The copy of b placed in x carries its own reference to c, which must be expanded as well. The
  // type string found at a, x, y shows that copies are processed again and not just pasted in.
  ASSERT_TRUE(inline_parameter_schema_refs(small, "spec.yaml").ok());
  const Schema& a = *small.components.parameters.get(std::string("a"))->schema;
  EXPECT_EQ(a.properties.values.get(std::string("x"))->properties.values.get(std::string("y"))->ty,
            TypeField(std::string("string")));
}

// A pointer names the recorded pointer it equals as written, else, as a composition member, the one its
// percent-decoded text equals; elsewhere it stays a reference. Only the references read decoded are recorded.
TEST(PointerCopies, APercentEncodedPointerNamesWhatItsDecodedTextNames) {
  // The key /a/{id} is plain text and the key /p%7Bq really contains a percent sign, so a pointer
  // with %7B in it may need decoding or may have to be taken literally.
  OpenApi document = document_of(R"(
openapi: 3.1.0
paths:
  /a/{id}:
    get: {responses: {'200': {content: {a/b: {schema: {type: object, properties: {n: {type: integer}}}}}}}}
  /p%7Bq:
    get: {responses: {'200': {content: {a/b: {schema: {type: boolean}}}}}}
  /uses:
    get:
      responses:
        '200':
          content:
            a/b:
              schema:
                properties:
                  encoded: {allOf: [{$ref: '#/paths/~1a~1%7Bid%7D/get/responses/200/content/a~1b/schema/properties/n'}]}
                  encoded_value: {$ref: '#/paths/~1a~1%7Bid%7D/get/responses/200/content/a~1b/schema'}
                  plain: {$ref: '#/paths/~1a~1{id}/get/responses/200/content/a~1b/schema/properties/n'}
                  percent_key: {$ref: '#/paths/~1p%7Bq/get/responses/200/content/a~1b/schema'}
                  malformed: {allOf: [{$ref: '#/paths/~1a~1%7Bid%7/get/responses/200/content/a~1b/schema'}]}
                  loop: {$ref: '#/paths/~1uses/get/responses/200/content/a~1b/schema'}
)");
  std::set<std::string> decoded;
  ASSERT_TRUE(inline_path_pointer_refs(document.paths, "spec.yaml", &decoded).ok());
  const Schema& uses = *document.paths.get(std::string("/uses"))->get->responses.get(std::string("200"))
                            ->content.get(std::string("a/b"))->schema;
  // The lambda returns a copy of the schema, so its result can be passed straight into another
  // call, as the check of loop does.
  const auto property = [&](const Schema& schema, const char* name) {
    return *schema.properties.values.get(std::string(name));
  };
  EXPECT_EQ((*property(uses, "encoded").all_of)[0].ty, TypeField(std::string("integer")));
  // This pointer has the same encoded path as the one above, but it stands directly in a property
  // and not in allOf, so it is not decoded.
  EXPECT_TRUE(property(uses, "encoded_value").reference.has_value());
  EXPECT_EQ(property(uses, "plain").ty, TypeField(std::string("integer")));
  // The pointer equals the recorded one as written. Decoded first, it would look for /p{q and find
  // nothing.
  EXPECT_EQ(property(uses, "percent_key").ty, TypeField(std::string("boolean")));
  // The escape %7 lacks its second digit, so the text names no recorded pointer even inside allOf.
  EXPECT_TRUE((*property(uses, "malformed").all_of)[0].reference.has_value());
  // The copy of the schema itself keeps its own reference to itself: the cycle is cut.
  EXPECT_TRUE(property(property(uses, "loop"), "loop").reference.has_value());
  // Pointers that matched as written are not in the set, nor are those that stayed references.
  EXPECT_EQ(decoded, (std::set<std::string>{
                         "#/paths/~1a~1%7Bid%7D/get/responses/200/content/a~1b/schema/properties/n"}));
}

}  // namespace
}  // namespace tolvane::openapi
