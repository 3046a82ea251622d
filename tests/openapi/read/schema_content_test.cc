// Schemas and their parts read from buffered content: keys by text or number, text fields that take only a
// buffered text, the positional form, and the discriminator and enum-name readers with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "openapi/read/schema_test_support.h"

namespace tolvane::openapi {
namespace {

using testing::buffered;
using testing::json_of;
using testing::read_content_schema;
using testing::SchemaRead;

// EXPECT is used because a gtest ASSERT returns without a value and does not compile in a function
// that returns one. After a failed read the caller therefore still gets `read.schema` and goes on,
// with the failure already recorded together with the text.
Schema content_schema(const char* text) {
  SchemaRead read = read_content_schema(text);
  EXPECT_TRUE(read.ok) << text << ": " << read.error;
  return read.schema;
}

// The counterpart for inputs that must fail. If the read succeeds, that is recorded as a failure
// and whatever `error` holds is returned, so the caller's message comparison will usually fail
// too.
std::string content_error(const char* text) {
  SchemaRead read = read_content_schema(text);
  EXPECT_FALSE(read.ok) << "read without error: " << text;
  return read.error;
}

// A number used as a key is an index into the field table: 2 stands for `type`, 29 for `nullable`
// and 47 for `if`. The same numbers are the element positions of the positional form, so moving a
// field in the table changes both.
TEST(SchemaContent, KeysByTextOrNumber) {
  EXPECT_EQ(content_schema("{2: string}"), schema_of_type("string"));
  EXPECT_EQ(content_schema("{0: '#/a', 29: true}").nullable, true);
  // The table ends at index 50, so 51 is the first number that is skipped like an unknown key. Its
  // value is skipped as well, whatever its shape.
  EXPECT_EQ(content_schema("{51: x, 1000: [1]}"), Schema());
  EXPECT_EQ(content_schema("{'nullable': true}").nullable, true);
  // Duplicates are found by field and not by spelling: the text key `type` and the number 2 meet
  // in the same field. The message names the field even when the second key was a number.
  EXPECT_EQ(content_error("{type: a, 2: b}"), "duplicate field `type`");
  // A presence flag counts as seen although its value is null, so the second key for the same
  // field is still a duplicate.
  EXPECT_EQ(content_error("{47: ~, if: x}"), "duplicate field `if`");
  // A negative number is refused outright, unlike a number past the end of the table, which is
  // skipped.
  EXPECT_EQ(content_error("{-1: x}"), "invalid type: integer `-1`, expected field identifier");
  EXPECT_EQ(content_error("{true: x}"), "invalid type: boolean `true`, expected field identifier");
  EXPECT_EQ(content_error("{1.5: x}"), "invalid type: floating point `1.5`, expected field identifier");
  EXPECT_EQ(content_error("{~: x}"), "invalid type: unit value, expected field identifier");
  EXPECT_EQ(content_error("string"), "invalid type: string \"string\", expected struct Schema");
  EXPECT_EQ(content_error("~"), "invalid type: unit value, expected struct Schema");
}

// Here a text field takes only a scalar buffered as text, where the YAML reader takes any scalar as written.
TEST(SchemaContent, TextFieldsTakeOnlyBufferedText) {
  // Buffering has already turned the plain scalar into an integer, and its spelling is gone by the
  // time the text field is read. Quoting it, as in the next check, keeps it a text.
  EXPECT_EQ(content_error("title: 2024"), "invalid type: integer `2024`, expected a string");
  EXPECT_EQ(content_schema("title: '2024'").title, "2024");
  EXPECT_FALSE(content_schema("title: ~").title);
  // `yes` is not a boolean in these reading rules, so it is buffered as text and accepted, while
  // `true` in the next check is buffered as a boolean and refused.
  EXPECT_EQ(content_schema("pattern: yes").pattern, "yes");
  EXPECT_EQ(content_error("pattern: true"), "invalid type: boolean `true`, expected a string");
  EXPECT_EQ(content_error("format: 1.5"), "invalid type: floating point `1.5`, expected a string");
  EXPECT_EQ(content_error("x-vorn-type-name: 7"), "invalid type: integer `7`, expected a string");
  // The element type is checked one by one: `A` passes and the integer after it ends the read. A
  // lone text is not wrapped into a list either.
  EXPECT_EQ(content_error("x-enum-varnames: [A, 1]"), "invalid type: integer `1`, expected a string");
  EXPECT_EQ(content_error("x-enum-varnames: A"), "invalid type: string \"A\", expected a sequence");
  EXPECT_EQ(content_error("properties: {200: {}}"), "invalid type: integer `200`, expected a string");
  EXPECT_EQ(content_error("x-tolvane-type: 5"), "invalid type: integer `5`, expected a string");
  // Two different outcomes for a bad extension value: an unrecognized text is kept as
  // `Unsupported`, here because of the upper case, while a number fails the read as in the check
  // above.
  EXPECT_EQ(content_schema("x-tolvane-type: LITERAL<TRUE>").type.tolvane, TypeExtension::Unsupported);

  // The same document straight from YAML reads every one of them as text.
  Schema direct = testing::yaml_schema("{title: 2024, pattern: true, format: 1.5, properties: {200: {}}}");
  EXPECT_EQ(direct.title, "2024");
  EXPECT_EQ(direct.pattern, "true");
  EXPECT_EQ(direct.format, "1.5");
  EXPECT_TRUE(direct.properties.values.contains("200"));
}

TEST(SchemaContent, ValueRules) {
  EXPECT_EQ(content_schema("minLength: 2").min_length, 2u);
  // The wording depends on where the value fails. -1 is an integer outside the range of u64, so it
  // is an invalid value; 2.0 is a float, so it is an invalid type even though it is a whole
  // number.
  EXPECT_EQ(content_error("minLength: -1"), "invalid value: integer `-1`, expected u64");
  EXPECT_EQ(content_error("minLength: 2.0"), "invalid type: floating point `2.0`, expected u64");
  EXPECT_EQ(content_error("maxLength: '3'"), "invalid type: string \"3\", expected u64");
  EXPECT_EQ(content_error("nullable: 'true'"), "invalid type: string \"true\", expected a boolean");
  EXPECT_EQ(content_error("enum: a"), "invalid type: string \"a\", expected a sequence");
  EXPECT_EQ(content_error("properties: a"), "invalid type: string \"a\", expected a map");

  // One schema gathers the fields that tolerate odd input, and the read must succeed as a whole. A
  // reader that became strict for any one of these keys would make the whole call fail, not just
  // its own check.
  Schema s = content_schema(
      "{default: .inf, example: 1.0, const: ~, enum: [~, 1], examples: a, deprecated: 'true', if: ~, "
      "$dynamicRef: 0, $recursiveRef: {}, required: [a, 1, b], items: [x], $defs: a}");
  EXPECT_EQ(s.default_value, json::Value::text(".inf"));  // non-finite floats are buffered as text
  ASSERT_TRUE(s.example);
  // 1.0 must stay a float through buffering; if it were folded to the integer 1, the written form
  // of the example would be lost.
  EXPECT_TRUE(s.example->is_float());
  EXPECT_FALSE(s.const_value);
  // A null inside the list is kept as an element, whereas the null given to `const` just above
  // leaves that field unset.
  EXPECT_EQ(s.enum_values, (std::vector<json::Value>{json::Value::null(), json::Value::unsigned_integer(1)}));
  // A single scalar becomes a list of one.
  EXPECT_EQ(s.examples, std::vector<json::Value>{json::Value::text("a")});
  // The quoted 'true' is a text, and `deprecated` treats it as not set instead of failing, unlike
  // `nullable`, which refuses the same value.
  EXPECT_FALSE(s.deprecated);
  EXPECT_TRUE(s.conditional && s.dynamic_ref && s.recursive_ref);
  // The non-text element 1 is dropped and the others keep their order, so `[a, 1, b]` gives `a`,
  // `b`.
  EXPECT_EQ(s.required, RequiredList::listed({"a", "b"}));
  EXPECT_EQ(*s.items, malformed_schema());  // an any-shape node is never read by position
  // A scalar where `$defs` wants a map leaves the field unset without an error, although the same
  // value for `properties` is refused.
  EXPECT_FALSE(s.defs);
  EXPECT_TRUE(content_schema("deprecated: true").deprecated);
  EXPECT_EQ(content_schema("required: true").required, RequiredList::unlisted());
}

// A sequence is read as the fields of the schema in table order, with the element index as the key
// number: element 0 is the reference, element 1 the title, element 2 the type. A shorter sequence
// leaves the remaining fields at their defaults.
TEST(SchemaContent, PositionalForm) {
  EXPECT_EQ(content_schema("[]"), Schema());
  EXPECT_EQ(content_schema("['#/components/schemas/A']").reference, "#/components/schemas/A");
  Schema titled = content_schema("[~, T]");
  EXPECT_FALSE(titled.reference);
  EXPECT_EQ(titled.title, "T");

  // Elements 47 to 49 are the presence flags: taken unread.
  std::string flags = "[";
  // The loop writes 48 nulls, so the last one has index 47. That reaches `if` and stops just
  // before `$dynamicRef` at index 48, which is why exactly one of the two flags checked below is
  // set.
  for (int i = 0; i < 48; ++i) flags += i ? ", ~" : "~";
  flags += "]";
  Schema flagged = content_schema(flags.c_str());
  EXPECT_TRUE(flagged.conditional);
  EXPECT_FALSE(flagged.dynamic_ref);

  std::string fifty_two = "[";
  // 52 elements is one more than the table holds, since its indices run from 0 to 50. Every
  // element is null, so no value can fail first and the length is what gets reported.
  for (int i = 0; i < 52; ++i) fifty_two += i ? ", ~" : "~";
  fifty_two += "]";
  EXPECT_EQ(content_error(fifty_two.c_str()), "invalid length 52, expected 51 elements in sequence");
  // The two nulls move the 5 to index 2, the type field, which accepts neither a number nor any
  // other shape outside its variants.
  EXPECT_EQ(content_error("[~, ~, 5]"), "data did not match any variant of untagged enum TypeField");
}

// Where a schema may have any shape, a map is read as a schema, a text becomes its type, and null,
// booleans, numbers and sequences give the malformed schema without an error. `.nan` lands among
// the texts because a non-finite float is buffered as text.
TEST(SchemaContent, AnyShapeNodesAndMaps) {
  struct Case {
    const char* yaml;
    Schema expected;
  };
  const Case cases[] = {
      {"{}", Schema()},         {"string", schema_of_type("string")}, {"~", malformed_schema()},
      {"true", malformed_schema()}, {"-3", malformed_schema()},          {"2.5", malformed_schema()},
      {"[a]", malformed_schema()},  {".nan", schema_of_type(".nan")},
  };
  for (const Case& c : cases) {
    Schema out;
    ASSERT_FALSE(read_maybe_schema_from_content(buffered(c.yaml), out).failed()) << c.yaml;
    EXPECT_EQ(out, c.expected) << c.yaml;
  }
  Schema out;
  // Bytes are the exception to this tolerance: they fail instead of degrading. The YAML rows
  // cannot reach this branch, so the node is built directly.
  EXPECT_EQ(read_maybe_schema_from_content(BufferedNode::of_bytes("x"), out).error().message,
            "invalid type: byte array, expected a schema object or a non-object value to degrade");

  SchemaProperties properties;
  ASSERT_FALSE(read_schema_properties_from_content(buffered("~"), properties).failed());
  // Null and an empty map both hold no properties; `declared` is what keeps them apart.
  EXPECT_FALSE(properties.declared);
  ASSERT_FALSE(read_schema_properties_from_content(buffered("{}"), properties).failed());
  EXPECT_TRUE(properties.declared);

  // One faulty definition empties the whole result, not just its own entry. `{A: string}` in the
  // next check is fine because a text is a valid any-shape schema.
  EXPECT_TRUE(read_defs_from_content(buffered("{A: {type: 5}}")).empty());
  EXPECT_EQ(read_defs_from_content(buffered("{A: string}")).size(), 1u);
}

// The untagged forms over content reached from JSON: every key is a text there.
TEST(SchemaContent, FormsOverJsonValues) {
  TypeField type;
  ASSERT_FALSE(read_type_field_from_content(capture_json_value(json_of("['string', 'null']")), type).failed());
  EXPECT_EQ(type, TypeField(std::vector<std::string>{"string", "null"}));
  EXPECT_EQ(read_type_field_from_content(capture_json_value(json_of("5")), type).error().message,
            "data did not match any variant of untagged enum TypeField");

  AdditionalProperties additional;
  ASSERT_FALSE(read_additional_properties_from_content(capture_json_value(json_of("['x']")), additional).failed());
  // Here a sequence is read by position, so `['x']` puts `x` into element 0, the reference. This
  // differs from the any-shape reader, which turns a sequence into the malformed schema.
  EXPECT_EQ(std::get<kAdditionalPropertiesSchema>(additional)->reference, "x");

  std::optional<std::vector<Schema>> members;
  ASSERT_FALSE(
      read_composition_from_content(capture_json_value(json_of("{'10': {title: A}, '9': {title: B}}")), members)
          .failed());
  ASSERT_TRUE(members && members->size() == 2u);
  // The members are ordered by the numeric value of their keys. '10' comes first in the document
  // and would also sort first as text, yet the schema under '9' has to be first in the list.
  EXPECT_EQ((*members)[0].title, "B");
  // `members` still holds the two schemas from the read above, so this also checks that null
  // clears the output and does not leave it as it was.
  ASSERT_FALSE(read_composition_from_content(BufferedNode::unit(), members).failed());
  EXPECT_FALSE(members);

  // A repeated key (possible from JSON text) keeps its first place and takes the later schema.
  BufferedNode repeated = BufferedNode::map({});
  // The entries are appended by hand because the repeated key `0` has to survive into the node.
  // The keys 0, 1, 0 must give two members: `second` in the place of key 0, then `other`.
  repeated.entries.emplace_back(BufferedNode::of_text("0"), buffered("{title: first}"));
  repeated.entries.emplace_back(BufferedNode::of_text("1"), buffered("{title: other}"));
  repeated.entries.emplace_back(BufferedNode::of_text("0"), buffered("{title: second}"));
  ASSERT_FALSE(read_composition_from_content(repeated, members).failed());
  ASSERT_EQ(members->size(), 2u);
  EXPECT_EQ((*members)[0].title, "second");
  EXPECT_EQ((*members)[1].title, "other");

  // A repeated schema key is a duplicate field.
  BufferedNode twice = BufferedNode::map({});
  twice.entries.emplace_back(BufferedNode::of_text("title"), BufferedNode::of_text("a"));
  twice.entries.emplace_back(BufferedNode::of_text("title"), BufferedNode::of_text("b"));
  Schema s;
  // A schema field is stricter than a composition key: the second `title` ends the read instead of
  // replacing the first.
  EXPECT_EQ(read_schema_from_content(twice, s).error().message, "duplicate field `title`");
}

TEST(SchemaContent, Discriminator) {
  // Takes the buffered path on purpose, so the rules here are stricter than those of the YAML
  // reader. `propertyName: 123`, for example, is refused below, while a plain number is taken as
  // written when read straight from YAML.
  auto read = [](const char* text, Discriminator& out) {
    return read_discriminator_from_content(buffered(text), out);
  };
  Discriminator d;
  // No field is mandatory: an empty map gives the default discriminator, without a message about a
  // missing `propertyName`.
  ASSERT_FALSE(read("{}", d).failed());
  EXPECT_EQ(d, Discriminator());
  // Three keys leave no trace: 7 is past the last of the four fields, `PropertyName` differs in
  // letter case, and the null leaves its optional field unset.
  ASSERT_FALSE(read("{propertyName: kind, 7: x, PropertyName: y, x-vorn-property-name: ~}", d).failed());
  EXPECT_EQ(d, (Discriminator{"kind", {}, std::nullopt, std::nullopt}));
  ASSERT_FALSE(read("[kind]", d).failed());
  EXPECT_EQ(d, (Discriminator{"kind", {}, std::nullopt, std::nullopt}));
  // By position the elements are the property name, the mapping and the two extension names. The
  // null in third place skips one extension, so `k` ends up in the last field.
  ASSERT_FALSE(read("[kind, {}, ~, k]", d).failed());
  EXPECT_EQ(d, (Discriminator{"kind", {}, std::nullopt, "k"}));
  ASSERT_FALSE(read("{mapping: {dog: D, cat: C}, propertyName: k}", d).failed());
  ASSERT_EQ(d.mapping.size(), 2u);
  // The mapping keeps the order of the document; sorted by key, `cat` would come first.
  EXPECT_EQ(d.mapping.entry(0).first, "dog");

  struct Case {
    const char* yaml;
    const char* message;
  };
  // Null is refused for `propertyName`, `mapping` and a mapping value, though it is accepted for
  // the extension names. The five-element row fails on its length even though its first four
  // elements are valid.
  const Case failures[] = {
      {"{propertyName: ~}", "invalid type: unit value, expected a string"},
      {"{propertyName: 123}", "invalid type: integer `123`, expected a string"},
      {"{mapping: ~}", "invalid type: unit value, expected a map"},
      {"{mapping: {a: 1}}", "invalid type: integer `1`, expected a string"},
      {"{mapping: {a: ~}}", "invalid type: unit value, expected a string"},
      {"{mapping: {1: a}}", "invalid type: integer `1`, expected a string"},
      {"{x-tolvane-property-name: 5}", "invalid type: integer `5`, expected a string"},
      {"{propertyName: a, 0: b}", "duplicate field `propertyName`"},
      {"{true: a}", "invalid type: boolean `true`, expected field identifier"},
      {"[a, {}, ~, ~, x]", "invalid length 5, expected 4 elements in sequence"},
      {"kind", "invalid type: string \"kind\", expected struct Discriminator"},
  };
  for (const Case& c : failures) {
    Discriminator out;
    ReadStatus status = read(c.yaml, out);
    // Stops before `error()` is called on a status that holds no error. Each case starts with a
    // fresh `out`, so no case depends on what an earlier one left behind.
    ASSERT_TRUE(status.failed()) << c.yaml;
    EXPECT_EQ(status.error().message, c.message) << c.yaml;
  }
}

TEST(SchemaContent, EnumValueNames) {
  // Each entry may be a map or a sequence of name and description. In `c` the unknown key is
  // skipped, and in `d` the empty sequence sets nothing, so both give an empty entry. The outer
  // '1' is quoted because enum values need text keys, while the inner 0 is the index of `name`.
  EnumValueNames names;
  ASSERT_FALSE(read_enum_value_names_from_content(
                   buffered("{a: {name: Alpha}, b: [Beta, The second], c: {title: x}, '1': {0: One}, d: []}"), names)
                   .failed());
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(*names.get("a"), (EnumValueName{"Alpha", std::nullopt}));
  EXPECT_EQ(*names.get("b"), (EnumValueName{"Beta", "The second"}));
  EXPECT_EQ(*names.get("c"), EnumValueName());
  EXPECT_EQ(*names.get("1"), (EnumValueName{"One", std::nullopt}));
  EXPECT_EQ(*names.get("d"), EnumValueName());

  struct Case {
    const char* yaml;
    const char* message;
  };
  // The number key fails at the outer level, where a text is expected, but -1 inside an entry
  // fails as a field identifier. A null entry is refused here, whereas the YAML reader turns it
  // into an empty one.
  const Case failures[] = {
      {"[a]", "invalid type: sequence, expected a map"},
      {"{1: {name: One}}", "invalid type: integer `1`, expected a string"},
      {"{a: ~}", "invalid type: unit value, expected struct EnumValueName"},
      {"{a: Active}", "invalid type: string \"Active\", expected struct EnumValueName"},
      {"{a: [x, y, z]}", "invalid length 3, expected 2 elements in sequence"},
      {"{a: {name: 7}}", "invalid type: integer `7`, expected a string"},
      {"{a: {name: x, 0: y}}", "duplicate field `name`"},
      {"{a: {-1: x}}", "invalid type: integer `-1`, expected field identifier"},
  };
  for (const Case& c : failures) {
    EnumValueNames out;
    ReadStatus status = read_enum_value_names_from_content(buffered(c.yaml), out);
    ASSERT_TRUE(status.failed()) << c.yaml;
    EXPECT_EQ(status.error().message, c.message) << c.yaml;
  }

  json::OrderedMap<std::string, std::string> map;
  // A string map has no null form of its own, so a caller that wants null to mean absent must
  // check for it before calling.
  EXPECT_EQ(read_string_map_from_content(BufferedNode::unit(), map).error().message,
            "invalid type: unit value, expected a map");
}

}  // namespace
}  // namespace tolvane::openapi
