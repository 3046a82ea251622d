// Reading schemas and their parts from JSON text: the key table's readings, schema nodes of any shape, the
// untagged forms, discriminators and enum value names.
#include <gtest/gtest.h>

#include <string>

#include "json_text_test_support.h"

namespace tolvane::openapi {
namespace {

using json_text_testing::expect_text_reads;
using json_text_testing::read_text_as;

// The dump of a schema read from another JSON text, to compare with.
std::string schema_dump(std::string_view json) { return read_text_as<Schema>(json); }

// At the top level a schema must be an object or an array. Null, numbers and strings fail here,
// although the same values are accepted for a schema nested under properties. An empty array reads
// like {}, as the positional form with nothing filled in. Keywords outside the table, such as
// maximum and $id, leave no trace in the dump, but their values must still be well-formed JSON.
TEST(JsonTextSchema, EntryAndKeyTable) {
  // Leniency differs by key. Required keeps the strings of an array and drops other elements; a
  // string or null gives an empty list, and true, 0 or {} gives Unlisted. A dropped element is
  // still parsed, so 1e400 fails. An examples object yields each member's value, the member itself
  // if it is no object, or null when value is missing: [1,2,null]. Lengths must be written as
  // integers that fit 64 unsigned bits, so 1e2, -0 and 18446744073709551616 arrive as floating
  // point and are refused. For properties, declared tells {} from null or a missing key.
  expect_text_reads<Schema>({
      {"[]", "", schema_dump("{}")},
      {"{}", "required", "[]"},
      {"{}", "properties", R"({"values":{},"declared":false})"},
      {"null", "", "error: invalid type: null, expected struct Schema at line 1 column 4"},
      {"5", "", "error: invalid type: integer `5`, expected struct Schema at line 1 column 1"},
      {R"("string")", "", "error: invalid type: string \"string\", expected struct Schema at line 1 column 8"},
      {R"({"title": null, "title": "t"})", "", "error: duplicate field `title` at line 1 column 23"},
      {R"({"x-tolvane-type": "a", "x-tolvane-type": "b"})", "",
       "error: duplicate field `x-tolvane-type` at line 1 column 40"},
      {R"({"maximum": 5, "minItems": {"a": [1]}, "$id": "x"})", "", schema_dump("{}")},
      {R"({"maximum": [1, 2})", "", "error: expected `,` or `]` at line 1 column 18"},
      {R"({"type": "string"})", "ty", R"("string")"},
      {R"({"type": ["string", "null"]})", "ty", R"(["string","null"])"},
      {R"({"type": []})", "ty", "[]"},
      {R"({"type": null})", "ty", "null"},
      {R"({"type": 5})", "", "error: data did not match any variant of untagged enum TypeField at line 1 column 11"},
      {R"({"type": {}, "title": "t"})", "",
       "error: data did not match any variant of untagged enum TypeField at line 1 column 11"},
      {R"({"type": ["string", null]})", "",
       "error: data did not match any variant of untagged enum TypeField at line 1 column 26"},
      {R"({"x-tolvane-type": "literal<true>", "x-vorn-type": "literal<false>"})", "type_vorn", R"("False")"},
      {R"({"x-tolvane-type": "literal<true>"})", "type_tolvane", R"("True")"},
      {R"({"x-tolvane-type": "Literal<true>"})", "type_tolvane", R"("Unsupported")"},
      {R"({"x-tolvane-type": ""})", "type_tolvane", R"("Unsupported")"},
      {R"({"x-tolvane-type": true})", "", "error: invalid type: boolean `true`, expected a string at line 1 column 23"},
      {R"({"properties": null})", "properties", R"({"values":{},"declared":false})"},
      {R"({"properties": {}})", "properties", R"({"values":{},"declared":true})"},
      {R"({"properties": {"a": {}, "b": {}, "a": {"title": "t"}}})", "properties.values",
       R"({"a":)" + schema_dump(R"({"title": "t"})") + R"(,"b":)" + schema_dump("{}") + "}"},
      {R"({"properties": []})", "", "error: invalid type: sequence, expected a map at line 1 column 15"},
      {R"({"required": ["a", 1, null, "b", [], {}]})", "required", R"(["a","b"])"},
      {R"({"required": "id"})", "required", "[]"},
      {R"({"required": null})", "required", "[]"},
      {R"({"required": true})", "required", R"("Unlisted")"},
      {R"({"required": 0})", "required", R"("Unlisted")"},
      {R"({"required": {}})", "required", R"("Unlisted")"},
      {R"({"required": [1e400]})", "", "error: number out of range at line 1 column 19"},
      {R"({"examples": 5})", "examples", "[5]"},
      {R"({"examples": {"x": {"value": 1, "summary": "s"}, "y": 2, "z": {}}})", "examples", "[1,2,null]"},
      {R"({"examples": null})", "examples", "[]"},
      {R"({"deprecated": "true"})", "deprecated", "false"},
      {R"({"deprecated": true})", "deprecated", "true"},
      {R"({"deprecated": null})", "deprecated", "false"},
      {R"({"minLength": 3})", "min_length", "3"},
      {R"({"minLength": 18446744073709551615})", "min_length", "18446744073709551615"},
      {R"({"minLength": -1})", "", "error: invalid value: integer `-1`, expected u64 at line 1 column 16"},
      {R"({"minLength": 1.5})", "", "error: invalid type: floating point `1.5`, expected u64 at line 1 column 17"},
      {R"({"minLength": 1e2})", "", "error: invalid type: floating point `100.0`, expected u64 at line 1 column 17"},
      {R"({"maxLength": -0})", "", "error: invalid type: floating point `-0.0`, expected u64 at line 1 column 16"},
      {R"({"maxLength": 18446744073709551616})", "",
       "error: invalid type: floating point `1.8446744073709552e+19`, expected u64 at line 1 column 34"},
      {R"({"maxLength": "3"})", "", "error: invalid type: string \"3\", expected u64 at line 1 column 17"},
      {R"({"default": null, "const": null, "example": null})", "", schema_dump("{}")},
      {R"({"default": {"b": 1, "a": [null]}})", "default", R"({"b":1,"a":[null]})"},
      {R"({"enum": [null, 1]})", "enum_values", "[null,1]"},
      {R"({"enum": "a"})", "", "error: invalid type: string \"a\", expected a sequence at line 1 column 12"},
      {R"({"enum": null})", "enum_values", "null"},
      {R"({"if": null})", "conditional", "true"},
      {R"({"if": false, "$dynamicRef": {}, "$recursiveRef": [1]})", "recursive_ref", "true"},
      {R"({"if": false, "$dynamicRef": {}})", "dynamic_ref", "true"},
      {R"({"nullable": "true"})", "", "error: invalid type: string \"true\", expected a boolean at line 1 column 19"},
      {R"({"x-enum-varnames": ["A", null]})", "", "error: invalid type: null, expected a string at line 1 column 30"},
      {R"(["#/components/schemas/Pet"])", "reference", R"("#/components/schemas/Pet")"},
      {R"(["#/components/schemas/Pet"])", "title", "null"},
  });
  // The positional form: index 47 is `if`, a presence flag even for null; a 52nd element is one too many.
  std::string positional = "[";
  // Fills indices 0 to 46. Each "null, " is six characters, so the prefix ends up 1 + 47 * 6 = 283
  // characters long, which the column check below relies on. It also requires that each of these
  // fields accepts null.
  for (int i = 0; i < 47; ++i) positional += "null, ";
  // The 48th element lands on index 47. Adding, removing or moving a schema field ahead of that
  // slot shifts the positions and breaks this check.
  EXPECT_EQ(read_text_as<Schema>(positional + "null]", "conditional"), "true");
  // The array ends at index 47, so the dynamic reference flag gets no element and stays false.
  // Being left out is not the same as being given null.
  EXPECT_EQ(read_text_as<Schema>(positional + "null]", "dynamic_ref"), "false");
  // Five more nulls take indices 47 to 51. The fifth starts 4 * 6 + 1 = 25 characters after the
  // prefix, so the error points at column 283 + 25 = 308, the first letter of the surplus element.
  EXPECT_EQ(read_text_as<Schema>(positional + "null, null, null, null, null]"),
            "error: trailing characters at line 1 column " + std::to_string(positional.size() + 25));
}

// Below the root, a value of the wrong JSON type does not fail the whole read. It becomes a schema
// node marked malformed, so the rest of the document can still be used. Text that is not valid
// JSON, or a number out of range, remains an error.
TEST(JsonTextSchema, SchemaNodesOfAnyShape) {
  // The wrapper text before the value is 21 characters long, so the value starts at column 22. The
  // columns expected below count from there: 1e400 ends at 26.
  auto property = [](const std::string& value) { return R"({"properties": {"p": )" + value + "}}"; };
  // Keeps the dump of the node read from null as the reference for the loop below.
  std::string malformed = read_text_as<Schema>(property("null"), "properties.values.p");
  // Proves that the reference really is a malformed node. Without this check the comparisons in
  // the loop could pass with ordinary empty schemas.
  EXPECT_EQ(read_text_as<Schema>(property("null"), "properties.values.p.malformed"), "true");
  // Each of these must give the very dump that null gave, so nothing of the original value is
  // kept. Note that [] is malformed here, although at the top level it reads as an empty schema.
  for (const char* value : {"0", "-1.5", "true", "[{}, [1]]", "[]"})
    EXPECT_EQ(read_text_as<Schema>(property(value), "properties.values.p"), malformed) << value;
  // A bare string becomes the type without being checked against known names, so "12" is accepted.
  // An object is read in full, and an error inside it, such as a numeric type, fails the read
  // instead of marking the node malformed. For items, null means no schema, unlike a null
  // property, while [] still gives a malformed node.
  expect_text_reads<Schema>({
      {property(R"("string")"), "properties.values.p.ty", R"("string")"},
      {property(R"("null")"), "properties.values.p.ty", R"("null")"},
      {property(R"("12")"), "properties.values.p.ty", R"("12")"},
      {property("{}"), "properties.values.p", schema_dump("{}")},
      {property("1e400"), "", "error: number out of range at line 1 column 26"},
      {property("[{]"), "", "error: key must be a string at line 1 column 24"},
      {property("x"), "", "error: expected value at line 1 column 22"},
      {property(R"({"type": 5})"), "",
       "error: data did not match any variant of untagged enum TypeField at line 1 column 32"},
      {R"({"items": null})", "items", "null"},
      {R"({"items": []})", "items.malformed", "true"},
      {R"({"items": "string"})", "items.ty", R"("string")"},
      {R"({"items": {"items": {"title": "t"}}})", "items.items.title", R"("t")"},
      {R"({"items": nul})", "", "error: expected ident at line 1 column 14"},
  });
}

// The $defs reading is all or nothing. A value that is not an object, or one entry that cannot be
// read as a schema, leaves defs empty without an error. Null and bare string entries are fine,
// since they are read as nested nodes. Broken JSON and out-of-range numbers still fail, so the
// leniency covers shape and not syntax.
TEST(JsonTextSchema, UntaggedFormsAndLenientDefs) {
  // A composition may be an array or a map with integer keys, which is ordered by number: keys 2,
  // 0, 1 holding A, B, C give B, C, A. Keys "1" and "01" are equal as numbers but distinct as
  // text, so both stay, in source order; a repeated "1" keeps the last value. A leading plus and
  // 18446744073709551615 are accepted, one more is not, and the first bad key in the text is the
  // one reported. Members must be objects or positional arrays: a string or null fails here,
  // unlike under properties.
  expect_text_reads<Schema>({
      {R"({"$defs": null})", "defs", "{}"},
      {R"({"$defs": 5})", "defs", "{}"},
      {R"({"$defs": "s"})", "defs", "{}"},
      {R"({"$defs": []})", "defs", "{}"},
      {R"({"$defs": {"a": {"type": 5}}})", "defs", "{}"},
      {R"({"$defs": {"a": {"title": "t"}, "b": "integer", "c": null}})", "defs",
       R"({"a":)" + schema_dump(R"({"title": "t"})") + R"(,"b":)" + schema_dump(R"({"type": "integer"})") +
           R"(,"c":)" + read_text_as<Schema>(R"({"properties": {"p": null}})", "properties.values.p") + "}"},
      {R"({"$defs": {"a": 1e400}})", "", "error: number out of range at line 1 column 21"},
      {R"({"$defs": {"a": [}})", "", "error: expected value at line 1 column 18"},
      {R"({"additionalProperties": false})", "additional_properties", "false"},
      {R"({"additionalProperties": {}})", "additional_properties", schema_dump("{}")},
      {R"({"additionalProperties": []})", "additional_properties", schema_dump("{}")},
      {R"({"additionalProperties": null})", "additional_properties", "null"},
      {R"({"additionalProperties": "string"})", "",
       "error: data did not match any variant of untagged enum AdditionalProperties at line 1 column 34"},
      {R"({"additionalProperties": {"type": 5}})", "",
       "error: data did not match any variant of untagged enum AdditionalProperties at line 1 column 37"},
      {R"({"additionalProperties": nulL})", "", "error: expected ident at line 1 column 29"},
      {R"({"oneOf": {"2": {"title": "A"}, "0": {"title": "B"}, "1": {"title": "C"}}})", "one_of",
       "[" + schema_dump(R"({"title": "B"})") + "," + schema_dump(R"({"title": "C"})") + "," +
           schema_dump(R"({"title": "A"})") + "]"},
      {R"({"anyOf": {"1": {"title": "A"}, "01": {"title": "B"}, "+3": {}, "18446744073709551615": {}}})", "any_of",
       "[" + schema_dump(R"({"title": "A"})") + "," + schema_dump(R"({"title": "B"})") + "," + schema_dump("{}") +
           "," + schema_dump("{}") + "]"},
      {R"({"allOf": {"1": {"title": "A"}, "1": {"title": "B"}}})", "all_of",
       "[" + schema_dump(R"({"title": "B"})") + "]"},
      {R"({"oneOf": {"x": {}}})", "",
       "error: composition map key x is not a non-negative integer at line 1 column 20"},
      {R"({"oneOf": {"0": {}, "-1": {}, "x": {}}})", "",
       "error: composition map key -1 is not a non-negative integer at line 1 column 39"},
      {R"({"oneOf": {"18446744073709551616": {}}})", "",
       "error: composition map key 18446744073709551616 is not a non-negative integer at line 1 column 39"},
      {R"({"oneOf": {"": {}}})", "", "error: composition map key  is not a non-negative integer at line 1 column 19"},
      {R"({"oneOf": ["string"]})", "",
       "error: data did not match any variant of untagged enum Composition at line 1 column 21"},
      {R"({"oneOf": [null]})", "",
       "error: data did not match any variant of untagged enum Composition at line 1 column 17"},
      {R"({"oneOf": {"0": "string"}})", "",
       "error: data did not match any variant of untagged enum Composition at line 1 column 26"},
      {R"({"oneOf": []})", "one_of", "[]"},
      {R"({"oneOf": {}})", "one_of", "[]"},
      {R"({"oneOf": null})", "one_of", "null"},
      {R"({"oneOf": [[null, "t"]]})", "one_of.0.title", R"("t")"},
  });
}

// Missing and null differ for a discriminator: without propertyName the name is an empty string,
// but null is an error. Since unknown keys are skipped, the misspelt "PropertyName" also ends in
// an empty name and not in an error. The positional form has four slots, so the fifth element
// fails at its first character, column 41.
TEST(JsonTextSchema, DiscriminatorsAndEnumValueNames) {
  // In the enum name maps, repeating the key "A" replaces the entry and keeps its place before
  // "B", while repeating name inside one entry is an error. An entry may be an array of name and
  // description, but the map around it may not be an array.
  expect_text_reads<Schema>({
      {R"({"discriminator": {}})", "discriminator",
       R"({"property_name":"","mapping":{},"property_name_tolvane":null,"property_name_vorn":null})"},
      {R"({"discriminator": {"propertyName": null}})", "",
       "error: invalid type: null, expected a string at line 1 column 39"},
      {R"({"discriminator": {"mapping": null}})", "", "error: invalid type: null, expected a map at line 1 column 34"},
      {R"({"discriminator": {"mapping": {"a": 5}}})", "",
       "error: invalid type: integer `5`, expected a string at line 1 column 37"},
      {R"({"discriminator": {"PropertyName": "k"}})", "discriminator.property_name", R"("")"},
      {R"({"discriminator": ["kind", {"a": "#/A", "b": "#/B"}]})", "discriminator",
       R"({"property_name":"kind","mapping":{"a":"#/A","b":"#/B"},"property_name_tolvane":null,)"
       R"("property_name_vorn":null})"},
      {R"({"discriminator": ["k", {}, null, null, null]})", "", "error: trailing characters at line 1 column 41"},
      {R"({"discriminator": "kind"})", "",
       "error: invalid type: string \"kind\", expected struct Discriminator at line 1 column 24"},
      {R"({"discriminator": null})", "discriminator", "null"},
      {R"({"discriminator": {"mapping": {}, "mapping": {}}})", "",
       "error: duplicate field `mapping` at line 1 column 43"},
      {R"({"x-tolvane-enum": {"A": {"name": "ALPHA", "note": "n"}}})", "enum_names_tolvane",
       R"({"A":{"name":"ALPHA","description":null}})"},
      {R"({"x-tolvane-enum": {"B": null}})", "",
       "error: invalid type: null, expected struct EnumValueName at line 1 column 29"},
      {R"({"x-vorn-enum": {"C": ["c", "d"]}})", "enum_names_vorn", R"({"C":{"name":"c","description":"d"}})"},
      {R"({"x-vorn-enum": {"C": ["c", "d", "e"]}})", "", "error: trailing characters at line 1 column 34"},
      {R"({"x-tolvane-enum": {"A": {"name": "a"}, "B": {}, "A": {"name": "b"}}})", "enum_names_tolvane",
       R"({"A":{"name":"b","description":null},"B":{"name":null,"description":null}})"},
      {R"({"x-tolvane-enum": {"A": {"name": "a", "name": "b"}}})", "",
       "error: duplicate field `name` at line 1 column 45"},
      {R"({"x-tolvane-enum": []})", "", "error: invalid type: sequence, expected a map at line 1 column 19"},
  });
}

// The reader allows 127 nested containers and refuses the 128th. Both helpers build texts on
// either side of that limit, so the expected depths follow from how many braces each step adds.
TEST(JsonTextSchema, NestingCountsEveryContainer) {
  // Through `items` each schema object takes one level; through `properties` two.
  auto items = [](int depth) {
    // The innermost object counts as a level too, so items(n) has n + 1 containers.
    std::string text = "{}";
    // Wraps from the inside out, adding one object per step.
    for (int i = 0; i < depth; ++i) text = R"({"items": )" + text + "}";
    return text;
  };
  // 126 wrappers and the inner object make 127 levels, the deepest text that is accepted. The
  // outermost schema has no title, so null shows that the read succeeded.
  EXPECT_EQ(read_text_as<Schema>(items(126), "title"), "null");
  // One more wrapper makes 128 levels and fails. The 38 compared characters stop inside the word
  // "line", so the test does not depend on the reported position.
  EXPECT_EQ(read_text_as<Schema>(items(127)).substr(0, 38), "error: recursion limit exceeded at lin");
  auto properties = [](int depth) {
    std::string text = "{}";
    // Each step adds two objects, the properties map and the schema around it, so the depth is 2n
    // + 1.
    for (int i = 0; i < depth; ++i) text = R"({"properties": {"p": )" + text + "}}";
    return text;
  };
  // 2 * 63 + 1 = 127 levels, exactly at the limit.
  EXPECT_EQ(read_text_as<Schema>(properties(63), "title"), "null");
  // 2 * 64 + 1 = 129 levels. This form cannot hit 128, because its depth is always odd.
  EXPECT_EQ(read_text_as<Schema>(properties(64)).substr(0, 38), "error: recursion limit exceeded at lin");
  // A schema node written as an array takes one level for itself; its elements are only skipped.
  std::string deep_array = std::string(2000, '[') + std::string(2000, ']');
  // 2000 nested arrays would go far past the limit if each one counted. The read succeeds and
  // marks the node malformed, so skipping must not use up the nesting allowance.
  EXPECT_EQ(read_text_as<Schema>(R"({"items": )" + deep_array + "}", "items.malformed"), "true");
}

}  // namespace
}  // namespace tolvane::openapi
