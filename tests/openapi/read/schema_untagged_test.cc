// The untagged schema forms as a YAML document meets them: `type`, `additionalProperties` and the
// compositions, tried on a buffered copy, with the messages that reach the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "openapi/read/schema_test_support.h"

namespace tolvane::openapi {
namespace {

using testing::read_yaml_schema;
using testing::SchemaRead;
using testing::yaml_schema;

const char kTypeMismatch[] = "data did not match any variant of untagged enum TypeField";
const char kAdditionalMismatch[] = "data did not match any variant of untagged enum AdditionalProperties";
const char kCompositionMismatch[] = "data did not match any variant of untagged enum Composition";

std::string key_error(const std::string& key) {
  return "composition map key " + key + " is not a non-negative integer";
}

TEST(SchemaUntagged, TypeField) {
  struct Case {
    const char* yaml;
    std::optional<TypeField> expected;  // unset: `ty` stays unset
  };
  using Names = std::vector<std::string>;
  const Case cases[] = {
      {"type: object", TypeField("object")},
      {"type: [string, 'null']", TypeField(Names{"string", "null"})},
      {"type: []", TypeField(Names{})},
      {"type: [string, string]", TypeField(Names{"string", "string"})},
      {"type: [integer]", TypeField(Names{"integer"})},
      {"type: 'null'", TypeField("null")},
      {"type: '5'", TypeField("5")},
      {"type: yes", TypeField("yes")},
      {"type: .inf", TypeField(".inf")},  // non-finite floats are buffered as their canonical text
      {"type: ~", std::nullopt},
      {"type: null", std::nullopt},
      {"type:", std::nullopt},
  };
  for (const Case& c : cases) {
    SchemaRead read = read_yaml_schema(c.yaml);
    ASSERT_TRUE(read.ok) << c.yaml << ": " << read.error;
    EXPECT_EQ(read.schema.ty, c.expected) << c.yaml;
  }
  EXPECT_NE(yaml_schema("type: []"), yaml_schema("{}"));
  EXPECT_NE(yaml_schema("type: [a]"), yaml_schema("type: a"));

  // Only a scalar buffered as text is a type name: plain numbers, booleans and nulls are not.
  for (const char* text : {"type: [string, null]", "type: 5", "type: true", "type: {a: b}", "type: [[string]]",
                           "type: [string, 1]", "type: 2024"}) {
    SchemaRead read = read_yaml_schema(text);
    EXPECT_FALSE(read.ok) << text;
    EXPECT_EQ(read.error, kTypeMismatch) << text;
  }
}

TEST(SchemaUntagged, AdditionalProperties) {
  EXPECT_EQ(yaml_schema("additionalProperties: true").additional_properties, AdditionalProperties(true));
  EXPECT_EQ(yaml_schema("additionalProperties: FALSE").additional_properties, AdditionalProperties(false));
  EXPECT_FALSE(yaml_schema("additionalProperties: ~").additional_properties);

  auto schema_of = [](const char* text) {
    Schema s = yaml_schema(text);
    EXPECT_TRUE(s.additional_properties && s.additional_properties->index() == kAdditionalPropertiesSchema) << text;
    return s.additional_properties && s.additional_properties->index() == kAdditionalPropertiesSchema
               ? *std::get<kAdditionalPropertiesSchema>(*s.additional_properties)
               : Schema();
  };
  EXPECT_EQ(schema_of("additionalProperties: {}"), Schema());
  EXPECT_EQ(schema_of("additionalProperties: {type: string}"), schema_of_type("string"));
  EXPECT_EQ(schema_of("additionalProperties: []"), Schema());  // a sequence is read by position
  EXPECT_EQ(schema_of("additionalProperties: ['#/components/schemas/A']").reference, "#/components/schemas/A");
  EXPECT_EQ(schema_of("additionalProperties: {additionalProperties: false}").additional_properties,
            AdditionalProperties(false));

  std::string fifty_two = "additionalProperties: [";
  for (int i = 0; i < 52; ++i) fifty_two += i ? ", ~" : "~";
  fifty_two += "]";
  // Any fault inside the schema, however deep, is reported only as the form's own message.
  for (const std::string& text : std::vector<std::string>{
           "additionalProperties: string", "additionalProperties: 'true'", "additionalProperties: 1",
           "additionalProperties: {minLength: -1}", "additionalProperties: {type: 5}",
           "additionalProperties: {title: 2024}", "additionalProperties: {properties: {200: {}}}",
           "additionalProperties: {items: {oneOf: {x: {}}}}", "additionalProperties: {oneOf: {x: {}}}",
           "additionalProperties: {type: string, 2: integer}", fifty_two}) {
    SchemaRead read = read_yaml_schema(text);
    EXPECT_FALSE(read.ok) << text;
    EXPECT_EQ(read.error, kAdditionalMismatch) << text;
  }
  // The copy itself is the YAML reader's: its errors are not masked.
  EXPECT_EQ(read_yaml_schema("additionalProperties: {a: !!int x}").error, "invalid u64");
}

// The titles of a composition's members, in order.
std::vector<std::string> titles(const Box<std::vector<Schema>>& schemas) {
  std::vector<std::string> out;
  if (schemas)
    for (const Schema& s : *schemas) out.push_back(s.title.value_or("-"));
  return out;
}

TEST(SchemaUntagged, CompositionForms) {
  using Titles = std::vector<std::string>;
  struct Case {
    const char* yaml;
    Titles expected;
  };
  const Case cases[] = {
      {"oneOf: [{title: A}, {title: B}]", {"A", "B"}},
      {"oneOf: [[~, B], {title: C}]", {"B", "C"}},  // a sequence member is read by position
      {"allOf: {'1': {title: B}, '0': {title: A}}", {"A", "B"}},
      {"anyOf: {'0': {title: A}, '5': {title: B}, '2': {title: C}}", {"A", "C", "B"}},
      {"oneOf: {'2': {title: A}, '0': {title: B}, '1': {title: C}}", {"B", "C", "A"}},
      {"oneOf: {'10': {title: A}, '9': {title: B}}", {"B", "A"}},  // numeric, not textual order
      {"oneOf: {'+1': {title: B}, '007': {title: C}}", {"B", "C"}},
      {"oneOf: {'1': {title: X}, '01': {title: Y}, '+1': {title: Z}, '0': {title: W}}", {"W", "X", "Y", "Z"}},
      {"oneOf: {'18446744073709551615': {title: Max}, '3': {title: Three}}", {"Three", "Max"}},
  };
  for (const Case& c : cases) {
    SchemaRead read = read_yaml_schema(c.yaml);
    ASSERT_TRUE(read.ok) << c.yaml << ": " << read.error;
    Schema& s = read.schema;
    const auto& field = s.one_of ? s.one_of : s.any_of ? s.any_of : s.all_of;
    EXPECT_EQ(titles(field), c.expected) << c.yaml;
  }

  Schema typed = yaml_schema("oneOf: [{type: string}, {type: integer}]");
  EXPECT_EQ(typed.one_of, (std::vector<Schema>{schema_of_type("string"), schema_of_type("integer")}));
  // The form is not kept.
  EXPECT_EQ(yaml_schema("allOf: [{title: A}, {title: B}]"), yaml_schema("allOf: {'1': {title: B}, '0': {title: A}}"));

  for (const char* text : {"oneOf: []", "oneOf: {}"}) {
    Schema s = yaml_schema(text);
    ASSERT_TRUE(s.one_of) << text;
    EXPECT_TRUE(s.one_of->empty()) << text;
  }
  EXPECT_FALSE(yaml_schema("oneOf: ~").one_of);
  EXPECT_FALSE(yaml_schema("{}").one_of);
}

TEST(SchemaUntagged, CompositionKeysMustBeNumbers) {
  // Each key is written quoted, so it is buffered as text and the mapping form is chosen first.
  for (const std::string key : {"x", "-1", "1.5", "1.0", " 1", "1 ", "", "+", "++1", "1_0", "0x1", "1e3",
                                "18446744073709551616", "99999999999999999999999"}) {
    std::string text = "oneOf: {'0': {title: A}, '" + key + "': {title: B}}";
    SchemaRead read = read_yaml_schema(text);
    EXPECT_FALSE(read.ok) << text;
    EXPECT_EQ(read.error, key_error(key)) << text;
  }
  // The first bad key in document order is named.
  EXPECT_EQ(read_yaml_schema("anyOf: {'b': {}, 'a': {}}").error, key_error("b"));
}

TEST(SchemaUntagged, CompositionMismatch) {
  for (const char* text : {
           "oneOf: {0: {title: A}}",           // a plain key is buffered as a number, not a text
           "oneOf: {'0': {title: A}, 1: {}}",
           "oneOf: [string]", "oneOf: [~]", "oneOf: [{}, 5]", "oneOf: string", "oneOf: true", "oneOf: 3",
           "oneOf: {'0': string}",             // a value that is no schema: the form's message, not the key's
           "oneOf: {'x': string}",
           "oneOf: [{minLength: -1}]",         // a nested fault is masked
           "oneOf: [{type: 5}]",               // and so is a nested untagged form's own message
           "oneOf: [{additionalProperties: x}]",
           "oneOf: [{oneOf: {x: {}}}]",        // a nested key error too
           "oneOf: [{properties: {200: {}}}]",
           "allOf: [{title: 2024}]",
           "allOf: [{discriminator: {propertyName: 123}}]",
           "allOf: [{x-tolvane-enum: {1: {name: One}}}]",
           "anyOf: [{-1: x}]",
       }) {
    SchemaRead read = read_yaml_schema(text);
    EXPECT_FALSE(read.ok) << text;
    EXPECT_EQ(read.error, kCompositionMismatch) << text;
  }
  // A member's `$defs` swallows its own faults, so the composition still reads.
  EXPECT_TRUE(read_yaml_schema("oneOf: [{$defs: {A: {type: 5}}}]").ok);
  // Errors of the YAML reader while copying are its own.
  EXPECT_EQ(read_yaml_schema("oneOf: [{a: !!bool maybe}]").error, "invalid boolean (strict mode expects true/false)");
}

// The same document read twice through the buffered path gives equal values: the copy is only read.
TEST(SchemaUntagged, NestedFormsInsideBufferedContent) {
  Schema s = yaml_schema(R"(
allOf:
  - type: [string, 'null']
    additionalProperties: {type: integer}
    oneOf: {'1': {title: B}, '0': {title: A}}
    items: string
    properties: {a: true}
    $defs: {bad: {type: 5}, good: {}}
)");
  ASSERT_TRUE(s.all_of && s.all_of->size() == 1u);
  const Schema& member = s.all_of->front();
  EXPECT_EQ(member.ty, TypeField(std::vector<std::string>{"string", "null"}));
  ASSERT_TRUE(member.additional_properties);
  EXPECT_EQ(*std::get<kAdditionalPropertiesSchema>(*member.additional_properties), schema_of_type("integer"));
  EXPECT_EQ(titles(member.one_of), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(*member.items, schema_of_type("string"));
  EXPECT_EQ(*member.properties.values.get("a"), malformed_schema());
  EXPECT_FALSE(member.defs);
}

}  // namespace
}  // namespace tolvane::openapi
