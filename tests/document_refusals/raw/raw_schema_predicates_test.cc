// The questions the raw-document refusals ask of schemas: reference closure, shapes and type-name maps, pointer
// lookup, reference chains, named-type needs, example shapes and example names.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "document_refusals/raw/document_value.h"
#include "document_refusals/raw/enum_default_probe.h"
#include "document_refusals/raw/example_names.h"
#include "document_refusals/raw/example_shape.h"
#include "document_refusals/raw/raw_schema_walkers.h"
#include "document_refusals/raw/reference_closure.h"
#include "document_refusals/raw/schema_shapes.h"
#include "document_refusals/raw/untyped_schema.h"
#include "json/json_pointer.h"
#include "json/json_writer.h"

namespace tolvane::document_refusals {
namespace {

// Small schema documents are read by the raw document reader, and the answers the predicates give
// about them are checked against fixed ones. Schemas within a larger document are reached by
// pointer, so the tests hand on references into the parsed value, which has to stay alive while
// they are used. The closure tests need no document: a lambda plays the graph, and the tests count
// its calls or weigh its edges.
json::Value parse(std::string_view text) {
  auto value = parse_document_value(text);
  EXPECT_TRUE(value.ok());
  return std::move(value).value();
}

// Local references within a document are read with the strict form.
const json::Value* pointed(const json::Value& document, std::string_view pointer) {
  return json::follow_json_pointer(document, pointer, json::PointerForm::Strict);
}

// The name goes into the pointer unescaped and the result is dereferenced unchecked, so it must
// name a schema of the document and hold no "/" or "~".
const json::Value& schema_of(const json::Value& document, const std::string& name) {
  return *pointed(document, "/components/schemas/" + name);
}

TEST(ReferenceClosure, DiamondsAreExpandedOncePerReference) {
  // 60 levels of two references that both lead to both of the next level: 2^60 paths below L0.
  // The closure keeps views of the references, so their texts live as long as it does.
  std::vector<std::string> names;
  // All names are in place before the closure sees one; adding more later could move the strings
  // and leave its views dangling.
  for (int level = 0; level <= 121; ++level) names.push_back("L" + std::to_string(level));
  int expansions = 0;
  ReferenceClosure closure([&](std::string_view reference) {
    ++expansions;
    const int level = std::stoi(std::string(reference.substr(1)));
    ReferenceExpansion expansion;
    if (level < 120) {
      // Both levels of a pair lead to the next pair: 0 and 1 give 2 and 3, and 118 and 119 give
      // 120 and 121. The last pair has no edges, and 121 alone answers yes.
      const int next = level + 2 - level % 2;
      expansion.edges = {{names[next], 0}, {names[next + 1], 0}};
    }
    expansion.answers_yes = level == 121;
    return expansion;
  });
  EXPECT_TRUE(closure.reaches("L0"));
  EXPECT_EQ(expansions, 121);  // L0 and every level below it; L1 is not reached from L0
  EXPECT_TRUE(closure.reaches("L1"));
  EXPECT_FALSE(closure.reaches("L120"));
  // L120 was expanded on the way from L0, so asking about it costs nothing; the one new expansion
  // is L1.
  EXPECT_EQ(expansions, 122);
}

// No expansion here answers yes by itself. The yes for A comes from the weights round A, B, A
// adding up to 1; with a back weight of 0 the same cycle gives no. C hangs off the cycle without
// leading back into it, so it stays no.
TEST(ReferenceClosure, OnlyACycleWithAPositiveStepGrows) {
  auto graph = [](std::uint32_t back_weight) {
    // The weight is captured by value because the closure calls this lambda after the outer one
    // has returned.
    return [back_weight](std::string_view reference) {
      ReferenceExpansion expansion;
      if (reference == "A") expansion.edges = {{"B", 0}};
      if (reference == "B") expansion.edges = {{"C", 0}, {"A", back_weight}};
      return expansion;
    };
  };
  ReferenceClosure flat(graph(0));
  EXPECT_FALSE(flat.reaches("A"));
  ReferenceClosure growing(graph(1));
  EXPECT_TRUE(growing.reaches("A"));
  EXPECT_FALSE(growing.reaches("C"));
}

constexpr std::string_view kShapes = R"(
components:
  schemas:
    PropsAndUnion: {properties: {a: {}}, oneOf: [{}, {}]}
    OnlyUnion: {oneOf: [{type: object}, {type: object}]}
    Obj: {type: object, properties: {a: {}}}
    ViaAllOf: {allOf: [{$ref: '#/components/schemas/Obj'}]}
    NullString: {type: [null, string]}
    NullObject: {type: ['null', object], properties: {a: {}}}
    NullString2: {type: ['null', string]}
    Ping: {$ref: '#/components/schemas/Pong'}
    Pong: {$ref: '#/components/schemas/Ping'}
    StringOrNull: {oneOf: [{type: string}, {type: 'null'}]}
    TwoObjects: {oneOf: [{$ref: '#/components/schemas/Obj'}, {$ref: '#/components/schemas/ViaAllOf'}]}
)";

TEST(SchemaShapes, ObjectAndModelLike) {
  const json::Value document = parse(kShapes);
  SchemaShapes shapes(document);
  struct Case {
    const char* name;
    bool object_like;
    bool model_like;
  };
  // OnlyUnion and TwoObjects show the two answers parting: a union of objects is model-like
  // without being object-like. A 'null' beside object changes nothing, while a string that may be
  // null is neither. Ping and Pong refer to each other for ever, and the question must still end,
  // with no.
  const std::vector<Case> cases = {
      {"PropsAndUnion", true, true}, {"OnlyUnion", false, true},     {"Obj", true, true},
      {"ViaAllOf", true, true},      {"NullString2", false, false},  {"NullObject", true, true},
      {"Ping", false, false},        {"StringOrNull", false, false}, {"TwoObjects", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shapes.object_like(schema_of(document, c.name)), c.object_like) << c.name;
    EXPECT_EQ(shapes.model_like(schema_of(document, c.name)), c.model_like) << c.name;
  }
}

// A and B go round through an allOf, which counts as growing; C and D go round through unions
// alone, which does not. Self returns to its own component through a property and is not counted,
// but Inside, whose reference leads to a place within the component, is. Ignored points at B as A
// does, yet the x-vorn-ignore beside the reference keeps that branch out.
TEST(SchemaShapes, GrowingCycles) {
  const json::Value document = parse(R"(
components:
  schemas:
    A: {oneOf: [{$ref: '#/components/schemas/B'}, {type: string}]}
    B: {allOf: [{$ref: '#/components/schemas/A'}]}
    C: {oneOf: [{$ref: '#/components/schemas/D'}, {type: string}]}
    D: {oneOf: [{$ref: '#/components/schemas/C'}, {type: string}]}
    Self: {properties: {a: {$ref: '#/components/schemas/Self'}}, oneOf: [{}, {}]}
    Inside: {properties: {a: {properties: {b: {$ref: '#/components/schemas/Inside/properties/a'}}}}}
    Ignored: {oneOf: [{$ref: '#/components/schemas/B', x-vorn-ignore: true}, {}]}
)");
  SchemaShapes shapes(document);
  EXPECT_TRUE(shapes.union_reaches_growing_cycle(schema_of(document, "A")));
  EXPECT_FALSE(shapes.union_reaches_growing_cycle(schema_of(document, "C")));
  EXPECT_FALSE(shapes.union_reaches_growing_cycle(schema_of(document, "Self")));
  EXPECT_TRUE(shapes.union_reaches_growing_cycle(schema_of(document, "Inside")));
  EXPECT_FALSE(shapes.union_reaches_growing_cycle(schema_of(document, "Ignored")));
}

// An inline schema is named after its component and property, so status under Pet would also be
// PetStatus, the name of a later component. The object map holds that name once, with the
// component's true. PetMood, a text enum, is in the model map with false and absent from the
// object map.
TEST(TypeNameMap, InlineNamesFollowTheirComponentAndLaterSchemasDecide) {
  const json::Value document = parse(R"(
components:
  schemas:
    Pet:
      properties:
        status: {type: string, enum: [a, b]}
        mood: {type: string, enum: [calm]}
    PetStatus: {type: object, properties: {a: {}}}
)");
  SchemaShapes shapes(document);
  const TypeNameMaps maps = build_type_name_maps(shapes);
  const TypeNameMap& object_types = maps.object;
  ASSERT_EQ(object_types.size(), 2u);
  EXPECT_EQ(object_types.entry(0).first, "Pet");
  EXPECT_EQ(object_types.entry(1).first, "PetStatus");
  EXPECT_TRUE(object_types.entry(1).second);
  const TypeNameMap& model_types = maps.model;
  ASSERT_EQ(model_types.size(), 3u);
  EXPECT_EQ(model_types.entry(2).first, "PetMood");
  EXPECT_FALSE(model_types.entry(2).second);
}

// A trailing slash asks for the empty key, "~1" stands for a slash within a key, and "+01" is read
// as index 1. A null that is found is a value, distinct from the null pointer for nothing found. A
// reference into another file finds nothing here.
TEST(LookupJsonPointer, Segments) {
  const json::Value document = parse(R"({"a": {"": 1, "x/y": [10, 20], "n": null}})");
  EXPECT_EQ(pointed(document, ""), &document);
  EXPECT_EQ(*pointed(document, "/a/"), json::Value::unsigned_integer(1));
  EXPECT_EQ(*pointed(document, "/a/x~1y/+01"), json::Value::unsigned_integer(20));
  EXPECT_TRUE(pointed(document, "/a/n")->is_null());
  EXPECT_EQ(pointed(document, "a"), nullptr);
  EXPECT_EQ(pointed(document, "/a/x~1y/2"), nullptr);
  EXPECT_EQ(pointed(document, "/a/x~1y/-1"), nullptr);
  EXPECT_EQ(json::follow_local_reference(document, "#"), &document);
  EXPECT_EQ(json::follow_local_reference(document, "other.yaml#/a"), nullptr);
}

// From s0 it takes 20 references to reach s20, one too many, and from s1 it takes 19. A loop gives
// null as well. A $ref that is no text is no reference, so that schema comes back itself.
TEST(ResolveLocalRef, ChainsOfAtMostNineteenReferences) {
  std::string text = "{";
  for (int i = 0; i < 20; ++i) {
    text += "\"s" + std::to_string(i) + "\": {\"$ref\": \"#/s" + std::to_string(i + 1) + "\"},";
  }
  text += "\"s20\": {\"type\": \"string\"}, \"loop\": {\"$ref\": \"#/loop\"}, \"n\": {\"$ref\": 5}}";
  const json::Value document = parse(text);
  EXPECT_NE(resolve_local_ref(document, *pointed(document, "/s1")), nullptr);
  EXPECT_EQ(resolve_local_ref(document, *pointed(document, "/s0")), nullptr);
  EXPECT_EQ(resolve_local_ref(document, *pointed(document, "/loop")), nullptr);
  const json::Value& numeric = *pointed(document, "/n");
  EXPECT_EQ(resolve_local_ref(document, numeric), &numeric);
}

// Null is set aside in a union: null or string needs no name, while null or a reference does, and
// so do two other types together. The need is also found below the schema, in array items and in
// additionalProperties.
TEST(NeedsNamedType, Table) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {R"({"oneOf": [{"type": "null"}, {"$ref": "#/x"}]})", true},
      {R"({"oneOf": [{"type": "null"}, {"type": "string"}]})", false},
      {R"({"anyOf": [{"type": "integer"}, {"type": "string"}]})", true},
      {R"({"allOf": [{"type": "string"}], "properties": {"a": {}}})", false},
      {R"({"type": ["array", "null"], "items": {"enum": ["a"]}})", true},
      {R"({"additionalProperties": {"properties": {"a": {}}}})", true},
      {R"({"type": "string"})", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(needs_named_type(parse(text)), expected) << text;
}

// An integer takes 3.0 but not 3.5 or the text "3". Where an enum stands beside type string, the
// number 1 is let pass, though a wrong text is not. Without additionalProperties, an object that
// lists no properties refuses k. The branches of a oneOf are not judged, and a date with month 99
// passes.
TEST(CheckExampleShape, Table) {
  const json::Value document = parse("{}");
  struct Case {
    const char* schema;
    const char* value;
    const char* expected;  // "id: evidence", or empty for none
  };
  const std::vector<Case> cases = {
      {R"({"type": "integer"})", "3.5", "example-type-mismatch: 3.5"},
      {R"({"type": "integer"})", R"("3")", "example-type-mismatch: \"3\""},
      {R"({"type": "integer"})", "3.0", ""},
      {R"({"type": "string", "enum": ["a"]})", "1", ""},
      {R"({"type": "string", "enum": ["a"]})", R"("b")", "example-not-enum-value: \"b\""},
      {R"({"type": "object"})", R"({"k": 1})", "example-unexpected-property: k"},
      {R"({"type": "object", "additionalProperties": true})", R"({"k": 1})", ""},
      {R"({"properties": {"a": {}}, "required": ["name"]})", R"({"a": 1})", "example-missing-required-property: name"},
      {R"({"oneOf": [{"type": "integer"}]})", R"("x")", ""},
      {R"({"type": "string", "format": "date"})", R"("9999-99-99")", ""},
  };
  for (const Case& c : cases) {
    const auto found = check_example_shape(document, parse(c.schema), parse(c.value));
    const std::string shown = found ? std::string(refusal_id(found->id)) + ": " + found->evidence : "";
    EXPECT_EQ(shown, c.expected) << c.schema << " " << c.value;
  }
  // The month needs two digits here. A text given for an integer is no format violation, though
  // the shape check above reports it as a type mismatch.
  EXPECT_TRUE(violates_type_format(parse(R"({"type": "string", "format": "date"})"), parse(R"("2024-1-01")")));
  EXPECT_FALSE(violates_type_format(parse(R"({"type": "integer"})"), parse(R"("3")")));
}

// A text standing alone is shown without quotes, but nested texts keep them. 1 and 1.0 are unequal
// values, so expected numbers must be built with the right kind.
TEST(JsonValueText, NamesAsEvidenceShowsThem) {
  EXPECT_EQ(json_value_text(parse(R"("Basic")")), "Basic");
  EXPECT_EQ(json_value_text(parse("1.0")), "1.0");
  EXPECT_EQ(json_value_text(parse("true")), "true");
  EXPECT_EQ(json_value_text(parse(R"({"a": [1, "x"]})")), R"(Object {"a": Array [Number(1), String("x")]})");
  EXPECT_FALSE(parse("1") == parse("1.0"));
}

// A const pins a property to one text, and so does an enum of one value, but not an enum of two. A
// single member is not enough, even when pinned.
TEST(HasInferableDiscriminant, PinnedTextsInEveryMember) {
  const json::Value document = parse("{}");
  // The deduced return type is a value, so the array outlives the temporary it is taken from.
  auto members = [](const char* text) { return parse(text).as_array(); };
  EXPECT_TRUE(has_inferable_discriminant(
      document, members(R"([{"properties": {"k": {"enum": ["cat"]}}}, {"properties": {"k": {"const": "dog"}}}])")));
  EXPECT_FALSE(has_inferable_discriminant(
      document,
      members(R"([{"properties": {"k": {"enum": ["cat", "lion"]}}}, {"properties": {"k": {"const": "dog"}}}])")));
  EXPECT_FALSE(has_inferable_discriminant(document, members(R"([{"properties": {"k": {"enum": ["cat"]}}}])")));
}

// Comparing the compact text also fixes the member order: an existing type is replaced where it
// stands, and a missing one is added at the end.
TEST(EnumDefaultProbe, ProbeDocumentDropsOnlyTopLevelTolvaneMembersAndTypesAsString) {
  const json::Value probe = enum_default_probe_document(parse(
      R"({"x-tolvane-enum-names": {"a": "A"}, "x-vorn-enum-names": {"a": "A"}, "type": "integer", "enum": ["1"],
          "items": {"x-tolvane-x": 1}})"));
  EXPECT_EQ(json::write_compact(probe),
            R"({"openapi":"3.0.3","components":{"schemas":{"EnumDefaultProbe":{"x-vorn-enum-names":{"a":"A"},)"
            R"("type":"string","enum":["1"],"items":{"x-tolvane-x":1}}}}})");
  const json::Value untyped = enum_default_probe_document(parse(R"({"enum": ["a"]})"));
  EXPECT_EQ(json::write_compact(*pointed(untyped, "/components/schemas/EnumDefaultProbe")),
            R"({"enum":["a"],"type":"string"})");
}

}  // namespace
}  // namespace tolvane::document_refusals
