// Schemas read straight from YAML: the key table, the value forms of each key, the lenient `$defs`, the
// `examples` folding, the presence flags, discriminators and enum value names.
#include "openapi/read/schema_reader.h"

#include <gtest/gtest.h>

#include "openapi/read/schema_test_support.h"

namespace tolvane::openapi {
namespace {

using testing::json_of;
using testing::SchemaRead;
using testing::read_yaml_schema;
using testing::yaml_schema;
using testing::yaml_schema_error;

// A null root gives a plain empty schema that is not marked malformed. That differs from a null
// found under a property name, which gives the malformed schema.
TEST(SchemaReader, NullAndUnknownKeysGiveTheEmptySchema) {
  EXPECT_EQ(yaml_schema("~"), Schema());
  EXPECT_EQ(yaml_schema(""), Schema());
  EXPECT_FALSE(yaml_schema("~").malformed);
  // Keys outside the table are skipped with their whole value, whatever it is; keys compare exactly.
  EXPECT_EQ(yaml_schema("{maximum: 5, Type: [1, {a: b}], then: {type: 5}, else: !!int 3, x-foo: [[]], "
                        "Title: x, ' title': y}"),
            Schema());
  // The root must be a map or null. The tolerance for a bare type name such as `string` applies to
  // nested any-shape nodes, not to the document root.
  EXPECT_EQ(yaml_schema_error("[a]"), "expected mapping start");
  EXPECT_EQ(yaml_schema_error("plain"), "expected mapping start");
}

// A text field takes any non-null scalar exactly as written; null forms leave it unset.
TEST(SchemaReader, TextFieldsTakeAnyScalarAsWritten) {
  // The same kinds of value fail when read from buffered content. Here the reader still has the
  // source spelling, so numbers, booleans and dates all arrive as text without being interpreted
  // first.
  Schema s = yaml_schema(
      "{title: 200, description: true, format: 1.5, pattern: 2024-01-01, x-tolvane-type-name: 007, "
      "x-vorn-type-name: 'x', contentMediaType: ~, $ref: '#/components/schemas/A', "
      "x-tolvane-property-name: .inf, x-enum-varnames: [1, true, Red]}");
  EXPECT_EQ(s.title, "200");
  EXPECT_EQ(s.description, "true");
  EXPECT_EQ(s.format, "1.5");
  EXPECT_EQ(s.pattern, "2024-01-01");
  // The leading zeros survive, which shows that the scalar was not turned into a number and
  // printed back.
  EXPECT_EQ(s.type_name.tolvane, "007");
  EXPECT_EQ(s.type_name.vorn, "x");
  EXPECT_FALSE(s.content_media_type);
  EXPECT_EQ(s.reference, "#/components/schemas/A");
  EXPECT_EQ(s.property_name.tolvane, ".inf");
  // List elements follow the same rule as single text fields: 1 and `true` become texts.
  EXPECT_EQ(s.enum_varnames, (std::vector<std::string>{"1", "true", "Red"}));

  EXPECT_FALSE(yaml_schema("title:").title);
  // An optional field accepts null in any letter case. A required text would take this mixed
  // spelling as an ordinary word.
  EXPECT_FALSE(yaml_schema("title: NuLL").title);
  EXPECT_EQ(yaml_schema("title: ''").title, "");
  EXPECT_EQ(yaml_schema("title: !!str 12").title, "12");
  EXPECT_EQ(yaml_schema_error("title: [a]"), "expected string scalar");
  EXPECT_EQ(yaml_schema_error("title: {a: b}"), "expected string scalar");
  // An explicit `!!int` tag fixes the type before the text field sees it, so the 12 is refused,
  // while `!!str 12` above it yields the text without its tag.
  EXPECT_EQ(yaml_schema_error("title: !!int 12"), "invalid type: integer `12`, expected a string");
  // The elements of the list are required texts, so a null among them fails the read and is not
  // dropped.
  EXPECT_FALSE(read_yaml_schema("x-enum-varnames: [a, ~]").ok);
}

// A reference does not end the reading of the map: keys beside `$ref` are stored as well, and the
// reader does not decide which of them win.
TEST(SchemaReader, RefKeepsItsSiblings) {
  Schema s = yaml_schema("{$ref: '#/components/schemas/Pet', description: A pet, nullable: true}");
  EXPECT_EQ(s.reference, "#/components/schemas/Pet");
  EXPECT_EQ(s.description, "A pet");
  EXPECT_EQ(s.nullable, true);
}

TEST(SchemaReader, ScalarValueForms) {
  // Three groups share one document: strict booleans, which accept `TRUE` and `True` as well as
  // `true`; 64-bit lengths; and raw JSON fields, which take any shape.
  Schema s = yaml_schema(
      "{uniqueItems: TRUE, nullable: false, readOnly: True, x-is-beta: true, x-tolvane-ignore: false, "
      "x-vorn-ignore: true, x-tolvane-discriminated: false, minLength: 0, maxLength: 18446744073709551615, "
      "default: {b: 1, a: [x, ~]}, const: ~, example: 1.0, minimum: abc, not: {type: string}, "
      "patternProperties: ~, x-tags: [a], x-tolvane-sdk-group-name: [a, b], x-vorn-sdk-group-name: g}");
  EXPECT_EQ(s.unique_items, true);
  EXPECT_EQ(s.nullable, false);
  EXPECT_EQ(s.read_only, true);
  EXPECT_EQ(s.is_beta, true);
  EXPECT_EQ(s.ignore.tolvane, false);
  EXPECT_EQ(s.ignore.vorn, true);
  EXPECT_EQ(s.discriminated.tolvane, false);
  // The two vendor spellings are separate slots, so setting one leaves the other unset and does
  // not fill it with a copy.
  EXPECT_FALSE(s.discriminated.vorn);
  EXPECT_EQ(s.min_length, 0u);
  // This is the largest value a 64-bit unsigned integer holds, so it must pass unchanged.
  EXPECT_EQ(s.max_length, 18446744073709551615u);
  EXPECT_EQ(s.default_value, json_of("{b: 1, a: [x, ~]}"));
  EXPECT_FALSE(s.const_value);  // a written null cannot be told from an absent key
  ASSERT_TRUE(s.example);
  EXPECT_TRUE(s.example->is_float());
  // `minimum` is a raw value, so text is kept and not refused. Whoever uses it as a number has to
  // check its kind first.
  EXPECT_EQ(s.minimum, json::Value::text("abc"));
  EXPECT_EQ(s.not_schema, json_of("{type: string}"));
  // Raw fields follow the same rule as `const`: a null value leaves them unset.
  EXPECT_FALSE(s.pattern_properties);
  EXPECT_EQ(s.x_tags, json_of("[a]"));
  EXPECT_EQ(s.sdk_group_name.tolvane, json_of("[a, b]"));
  EXPECT_EQ(s.sdk_group_name.vorn, json::Value::text("g"));

  EXPECT_EQ(yaml_schema_error("nullable: yes"), "invalid boolean (strict mode expects true/false)");
  EXPECT_EQ(yaml_schema_error("minLength: -1"), "invalid value: integer `-1`, expected u64");
  EXPECT_EQ(yaml_schema_error("minLength: 5.0"), "invalid type: floating point `5.0`, expected u64");
  // One more than the maximum accepted above no longer fits an integer and is read as a float
  // first, which is why the message speaks of a type and not of a range.
  EXPECT_EQ(yaml_schema_error("maxLength: 18446744073709551616"),
            "invalid type: floating point `1.8446744073709552e+19`, expected u64");
}

TEST(SchemaReader, EnumAndVarnames) {
  EXPECT_FALSE(yaml_schema("{}").enum_values);
  Schema empty = yaml_schema("enum: []");
  ASSERT_TRUE(empty.enum_values);
  EXPECT_TRUE(empty.enum_values->empty());
  // An empty list is a value of its own: `enum: []` differs from a schema without `enum`, while
  // `enum: ~` does not set the field at all.
  EXPECT_NE(empty, Schema());
  EXPECT_FALSE(yaml_schema("enum: ~").enum_values);
  // The integer 1 and the quoted '1' stay two different values, and null is a permitted member.
  // Comparing by printed text would merge the first two.
  EXPECT_EQ(yaml_schema("enum: [~, 1, '1', a]").enum_values,
            (std::vector<json::Value>{json::Value::null(), json::Value::unsigned_integer(1), json::Value::text("1"),
                                      json::Value::text("a")}));
  // A single scalar is not turned into a list of one, as it would be for `examples`.
  EXPECT_EQ(yaml_schema_error("enum: a"), "expected sequence start");
  EXPECT_FALSE(read_yaml_schema("x-enum-varnames: {a: b}").ok);
}

TEST(SchemaReader, TypeExtensions) {
  // The plain and the quoted spelling arrive as the same text, so both are recognized.
  Schema s = yaml_schema("{x-tolvane-type: literal<true>, x-vorn-type: 'literal<false>'}");
  EXPECT_EQ(s.type.tolvane, TypeExtension::True);
  EXPECT_EQ(s.type.vorn, TypeExtension::False);
  // The text is compared exactly, including letter case and leading spaces. A mismatch is recorded
  // as `Unsupported` and does not fail the read, and 5 is taken here as the text `5`; from
  // buffered content a number fails instead.
  for (const char* text : {"x-vorn-type: Literal<true>", "x-vorn-type: 5", "x-vorn-type: ''",
                           "x-vorn-type: ' literal<true>'"})
    EXPECT_EQ(yaml_schema(text).type.vorn, TypeExtension::Unsupported) << text;
  EXPECT_FALSE(yaml_schema("x-vorn-type: ~").type.vorn);
  EXPECT_FALSE(read_yaml_schema("x-vorn-type: [literal<true>]").ok);
}

// `required` goes through the raw value and never fails on its own.
TEST(SchemaReader, RequiredConversions) {
  // `RequiredList` has three outcomes: the default, a list of names, and `unlisted` for a value
  // that is neither a list nor a text nor null.
  struct Case {
    const char* yaml;
    RequiredList expected;
  };
  // In a list, only text elements are kept, in order and with repeats: `[id, 5, true, ~, [x], {a:
  // b}, name, id]` gives `id`, `name`, `id`. A quoted '5' is a text and stays. An empty list, a
  // lone text and null all give the same result as an absent key, while `true`, `false`, numbers
  // and maps give `unlisted`.
  const Case cases[] = {
      {"{}", RequiredList()},
      {"required: [id, name]", RequiredList::listed({"id", "name"})},
      {"required: [id, 5, true, ~, [x], {a: b}, name, id]", RequiredList::listed({"id", "name", "id"})},
      {"required: ['5']", RequiredList::listed({"5"})},
      {"required: name", RequiredList()},
      {"required: ~", RequiredList()},
      {"required: []", RequiredList()},
      {"required: true", RequiredList::unlisted()},
      {"required: false", RequiredList::unlisted()},
      {"required: 3", RequiredList::unlisted()},
      {"required: -1.5", RequiredList::unlisted()},
      {"required: {}", RequiredList::unlisted()},
  };
  for (const Case& c : cases) EXPECT_EQ(yaml_schema(c.yaml).required, c.expected) << c.yaml;
  // Without this check the table would pass even if equality ignored the difference between the
  // default and `unlisted`.
  EXPECT_NE(RequiredList(), RequiredList::unlisted());
}

TEST(SchemaReader, Properties) {
  // A null value counts as not declared and leaves the schema equal to the empty one; the empty
  // map below has no entries either but is declared, so the two schemas differ.
  Schema none = yaml_schema("properties: ~");
  EXPECT_FALSE(none.properties.declared);
  EXPECT_EQ(none, Schema());
  Schema empty = yaml_schema("properties: {}");
  EXPECT_TRUE(empty.properties.declared);
  EXPECT_TRUE(empty.properties.values.empty());
  EXPECT_NE(empty, none);

  Schema s = yaml_schema(
      "properties: {b: string, 200: {type: integer}, n: ~, t: true, f: 2.5, l: [a, b], m: {}, i: .inf, "
      "q: 'null'}");
  ASSERT_EQ(s.properties.values.size(), 9u);
  // `entry(i)` checks the position in document order, `get` looks up by name. The number key 200
  // has become the text `200` and kept its second place.
  const auto& v = s.properties.values;
  EXPECT_EQ(v.entry(0).first, "b");
  EXPECT_EQ(v.entry(0).second, schema_of_type("string"));
  EXPECT_EQ(v.entry(1).first, "200");
  EXPECT_EQ(v.entry(1).second, schema_of_type("integer"));
  // Null, a boolean, a finite number and a sequence degrade to the malformed schema, so one odd
  // property does not cost the others.
  for (const char* name : {"n", "t", "f", "l"}) EXPECT_EQ(*v.get(name), malformed_schema()) << name;
  EXPECT_EQ(*v.get("m"), Schema());
  // A non-finite float is treated as text, so it becomes a type name, unlike the finite 2.5 under
  // `f`.
  EXPECT_EQ(*v.get("i"), schema_of_type(".inf"));
  EXPECT_EQ(*v.get("q"), schema_of_type("null"));

  // A fault inside a property ends the read; properties given as a scalar is refused.
  EXPECT_EQ(yaml_schema_error("properties: {a: {minLength: -1}}"), "invalid value: integer `-1`, expected u64");
  EXPECT_FALSE(read_yaml_schema("properties: x").ok);
}

TEST(SchemaReader, Items) {
  // A null leaves `items` unset, whereas a null property gives a malformed schema. Code that
  // dereferences `items` must therefore check it first.
  EXPECT_FALSE(yaml_schema("items: ~").items);
  EXPECT_FALSE(yaml_schema("items:").items);
  EXPECT_EQ(*yaml_schema("items: string").items, schema_of_type("string"));
  // The tag makes this the text `null` and therefore a type name, not an absent value.
  EXPECT_EQ(*yaml_schema("items: !!str null").items, schema_of_type("null"));
  EXPECT_EQ(*yaml_schema("items: true").items, malformed_schema());
  // The older list form is not unpacked: a sequence gives one malformed schema, even if its single
  // element is a valid schema.
  EXPECT_EQ(*yaml_schema("items: [{type: string}]").items, malformed_schema());
  Schema nested = yaml_schema("items: {items: {type: integer}}");
  ASSERT_TRUE(nested.items && nested.items->items);
  EXPECT_EQ(*nested.items->items, schema_of_type("integer"));
  // An alias is read as the node it refers to, so both properties must end up with equal items.
  Schema aliased = yaml_schema("properties: {a: {items: &s {type: string}}, b: {items: *s}}");
  EXPECT_EQ(aliased.properties.values.get("a")->items, aliased.properties.values.get("b")->items);
}

// `$defs` is read from a buffered copy, and any fault after the copy leaves it empty without a message.
TEST(SchemaReader, DefsAreLenient) {
  // A null or a sequence as a definition is not a fault: it degrades to a malformed schema and its
  // siblings are kept. The four entries stay in document order.
  Schema ok = yaml_schema("$defs: {B: {type: string}, A: integer, C: ~, D: [x]}");
  ASSERT_TRUE(ok.defs);
  ASSERT_EQ(ok.defs->size(), 4u);
  EXPECT_EQ(ok.defs->entry(0).first, "B");
  EXPECT_EQ(ok.defs->entry(0).second, schema_of_type("string"));
  EXPECT_EQ(ok.defs->entry(1).second, schema_of_type("integer"));
  EXPECT_EQ(ok.defs->entry(2).second, malformed_schema());
  EXPECT_EQ(ok.defs->entry(3).second, malformed_schema());

  // The faults sit at different depths: the shape of `$defs` itself, a field of one definition, a
  // key, and a composition nested two schemas down. Each gives the same outcome, and one bad
  // definition also discards its valid siblings, as with `A` beside the faulty `B`.
  const char* empties[] = {
      "$defs: ~",
      "$defs: [{type: string}]",
      "$defs: text",
      "$defs: 5",
      "$defs: {A: {minLength: -1}}",
      "$defs: {A: {type: 5}}",
      "$defs: {A: {nullable: 'true'}}",
      "$defs: {200: {type: string}}",                    // the key is buffered as a number, not a text
      "$defs: {A: {type: string}, B: {title: 2024}}",    // a text field takes only a buffered text
      "$defs: {A: {properties: {a: {oneOf: {x: {}}}}}}",  // even the composition-key message is swallowed
  };
  // Three things are checked for each text: the read succeeds, `defs` is unset, and no other field
  // was touched by the abandoned attempt.
  for (const char* text : empties) {
    SchemaRead read = read_yaml_schema(text);
    EXPECT_TRUE(read.ok) << text << ": " << read.error;
    EXPECT_FALSE(read.schema.defs) << text;
    EXPECT_EQ(read.schema, Schema()) << text;
  }
  // What the YAML reader cannot copy at all is still its error.
  EXPECT_EQ(yaml_schema_error("$defs: {A: !!int abc}"), "invalid u64");
}

TEST(SchemaReader, ExamplesFolding) {
  struct Case {
    const char* yaml;
    const char* expected;  // the list, as YAML
  };
  // A map of examples is folded to a list in document order. A member that is a map contributes
  // its `value`, or null when it has none; any other member is taken whole. So `one` gives 1,
  // `two` gives 2, `three`, with just a summary, gives null, and `four` gives `[x]`.
  const Case cases[] = {
      {"{}", "[]"},
      {"examples: ~", "[]"},
      {"examples: [1, a, ~]", "[1, a, ~]"},
      {"examples: 5", "[5]"},
      {"examples: 'x'", "[x]"},
      {"examples: false", "[false]"},
      {"examples: {one: {value: 1, summary: s}, two: 2, three: {summary: s}, four: [x]}", "[1, 2, ~, [x]]"},
      {"examples: {a: {value: {b: 1}}}", "[{b: 1}]"},
  };
  // The expected list is parsed from YAML too, so numbers get the same kinds on both sides and the
  // comparison stays exact.
  for (const Case& c : cases) {
    json::Value expected = json_of(c.expected);
    EXPECT_EQ(json::Value::array(yaml_schema(c.yaml).examples), expected) << c.yaml;
  }
}

TEST(SchemaReader, DeprecatedAndPresenceFlags) {
  EXPECT_TRUE(yaml_schema("deprecated: true").deprecated);
  EXPECT_TRUE(yaml_schema("deprecated: TRUE").deprecated);
  // Anything but a real boolean true means not deprecated, and none of these forms is an error,
  // not even a map or a list. The quoted 'true' is a text and does not count.
  for (const char* text : {"deprecated: 'true'", "deprecated: false", "deprecated: ~", "deprecated: 1",
                           "deprecated: {a: true}", "deprecated: [true]"})
    EXPECT_FALSE(yaml_schema(text).deprecated) << text;

  // The key alone sets a flag, so null, 0 and a map all count. Code that reads these flags cannot
  // learn what the value was.
  Schema s = yaml_schema("{if: ~, $dynamicRef: 0, $recursiveRef: {a: [b]}, then: {type: string}, else: x}");
  EXPECT_TRUE(s.conditional);
  EXPECT_TRUE(s.dynamic_ref);
  EXPECT_TRUE(s.recursive_ref);
  Schema flags_only;
  // Comparing with a schema in which just these three flags are set proves that nothing else was
  // stored from the five keys.
  flags_only.conditional = flags_only.dynamic_ref = flags_only.recursive_ref = true;
  EXPECT_EQ(s, flags_only);  // the values are not kept, and then/else are skipped
  EXPECT_FALSE(yaml_schema("{}").conditional);
}

TEST(SchemaReader, Discriminators) {
  Schema s = yaml_schema("discriminator: {propertyName: kind}");
  ASSERT_TRUE(s.discriminator);
  EXPECT_EQ(*s.discriminator, (Discriminator{"kind", {}, std::nullopt, std::nullopt}));

  // The discriminator is moved or copied out of the temporary schema, which is destroyed at the
  // end of this statement. Binding a reference to it instead would leave the checks below reading
  // a dead object.
  Discriminator only_mapping = *yaml_schema("discriminator: {mapping: {dog: '#/components/schemas/Dog'}}").discriminator;
  // A missing `propertyName` is not a fault and leaves the name empty, so a consumer has to handle
  // that case; a `propertyName` written as null fails the read, as checked further down.
  EXPECT_EQ(only_mapping.property_name, "");
  EXPECT_EQ(*only_mapping.mapping.get("dog"), "#/components/schemas/Dog");

  // Document order is kept, and the number key 1 is read as the text `1`; the buffered reader
  // refuses such a key.
  Discriminator ordered = *yaml_schema("discriminator: {mapping: {b: B, a: A, 1: One}}").discriminator;
  ASSERT_EQ(ordered.mapping.size(), 3u);
  EXPECT_EQ(ordered.mapping.entry(0).first, "b");
  EXPECT_EQ(ordered.mapping.entry(1).first, "a");
  EXPECT_EQ(ordered.mapping.entry(2).first, "1");

  // A null mapping counts as an empty one here. The reader for buffered content refuses it.
  EXPECT_TRUE(yaml_schema("discriminator: {propertyName: k, mapping: ~}").discriminator->mapping.empty());
  EXPECT_EQ(yaml_schema("discriminator: {propertyName: 5}").discriminator->property_name, "5");
  Discriminator ext = *yaml_schema(
      "discriminator: {propertyName: kind, x-tolvane-property-name: kind_, x-vorn-property-name: ~, "
      "x-tolvane-discriminated: true, PropertyName: other}").discriminator;
  // The other keys must leave no mark: `x-tolvane-discriminated` is not a field of the
  // discriminator, and `PropertyName` neither overrides nor duplicates the exact key.
  EXPECT_EQ(ext, (Discriminator{"kind", {}, "kind_", std::nullopt}));
  EXPECT_FALSE(yaml_schema("discriminator: ~").discriminator);
  EXPECT_EQ(*yaml_schema("discriminator: {}").discriminator, Discriminator());

  // These three must fail because the property name and the mapping values are required texts and
  // a mapping must be a map. The message is left open; just the failure is fixed.
  EXPECT_FALSE(read_yaml_schema("discriminator: {propertyName: ~}").ok);
  EXPECT_FALSE(read_yaml_schema("discriminator: {propertyName: k, mapping: {a: ~}}").ok);
  EXPECT_FALSE(read_yaml_schema("discriminator: {propertyName: k, mapping: [a]}").ok);
  EXPECT_EQ(yaml_schema_error("discriminator: kind"), "expected mapping start");
}

TEST(SchemaReader, EnumValueNames) {
  // Five kinds of entry in one map: full, without description, null under a number key, with an
  // unknown key only, and with a number as the name.
  Schema s = yaml_schema(
      "{x-tolvane-enum: {active: {name: Active, description: In use}, gone: {name: Gone}, 1: ~, "
      "x: {label: y}, '7': {name: 7}}, x-vorn-enum: {}}");
  ASSERT_TRUE(s.enum_names.tolvane);
  // The reference points into `s`, so it is valid as long as `s` is neither destroyed nor
  // reassigned.
  const EnumValueNames& names = *s.enum_names.tolvane;
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names.entry(0).first, "active");
  EXPECT_EQ(names.entry(0).second, (EnumValueName{"Active", "In use"}));
  EXPECT_EQ(names.entry(1).second, (EnumValueName{"Gone", std::nullopt}));
  EXPECT_EQ(names.entry(2).first, "1");
  // A null entry is kept with an empty name record, so its key still counts towards the size of
  // five.
  EXPECT_EQ(names.entry(2).second, EnumValueName());
  EXPECT_EQ(names.entry(3).second, EnumValueName());
  EXPECT_EQ(names.entry(4).second.name, "7");
  ASSERT_TRUE(s.enum_names.vorn);
  // Present but empty is different from absent: `{}` sets the field, while `~` in the next check
  // leaves it unset.
  EXPECT_TRUE(s.enum_names.vorn->empty());

  EXPECT_FALSE(yaml_schema("x-vorn-enum: ~").enum_names.vorn);
  // There is no short form that gives the name directly as a scalar; an entry must be a map or
  // null.
  EXPECT_EQ(yaml_schema_error("x-tolvane-enum: {ACTIVE: Active}"), "expected mapping start");
  EXPECT_FALSE(read_yaml_schema("x-tolvane-enum: [a]").ok);
}

}  // namespace
}  // namespace tolvane::openapi
