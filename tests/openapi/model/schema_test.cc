// The schema record: its key table, the canonical dump of every field, equality, deep copy and the
// diagnostic rendering.
#include "openapi/model/schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "openapi/model/schema_debug.h"
#include "openapi/read/schema_test_support.h"

namespace tolvane::openapi {
namespace {

using testing::json_of;
using testing::yaml_schema;

// Checks the schema record from YAML key to rendered text. The array lists the keys in
// field-number order, so a key's position here must equal the number `schema_field_from_key`
// returns for it. The later tests read YAML into a `Schema` with `yaml_schema`, then look at the
// result as a JSON dump, through `==`, after copying and editing, and as `debug_text`. The tests
// share no mutable state and can run in any order, but adding, removing or moving a key means
// changing this array, the counts 55 and 61 and the expected dump together.
const char* const kSchemaKeys[] = {
    "$ref", "title", "type", "format", "x-tolvane-type", "x-vorn-type", "contentMediaType", "properties",
    "required", "items", "$defs", "uniqueItems", "default", "additionalProperties", "patternProperties", "enum",
    "const", "oneOf", "anyOf", "allOf", "not", "description", "example", "examples", "minimum", "minLength",
    "maxLength", "pattern", "x-is-beta", "nullable", "deprecated", "readOnly", "discriminator",
    "x-tolvane-ignore", "x-vorn-ignore", "x-tolvane-type-name", "x-vorn-type-name", "x-tolvane-sdk-group-name",
    "x-vorn-sdk-group-name", "x-tags", "x-tolvane-enum", "x-vorn-enum", "x-enum-varnames",
    "x-tolvane-property-name", "x-vorn-property-name", "x-tolvane-discriminated", "x-vorn-discriminated", "if",
    "$dynamicRef", "$recursiveRef", "writeOnly", "definitions", "contentEncoding", "contentSchema", "$anchor",
};

// Field numbers are dense from 0, and the count itself doubles as the answer for an unknown key.
// With 55 keys, `$ref` gives 0, `$anchor` gives 54 and an unmatched word gives 55.
TEST(SchemaRecord, KeyTable) {
  // Asserted before the loop because the literal 55 below is both the loop bound and the not-found
  // answer.
  ASSERT_EQ(kSchemaKeyCount, 55u);
  for (std::size_t i = 0; i < 55; ++i) EXPECT_EQ(schema_field_from_key(kSchemaKeys[i]), i) << kSchemaKeys[i];
  // Near misses of real keys: other case, a trailing space, a plural, a missing last letter. They
  // must land on the count, which shows that matching neither trims, folds case nor accepts a
  // prefix.
  for (const char* other : {"maximum", "Type", "type ", "", "x-tolvane-types", "$REF", "then", "definition"})
    EXPECT_EQ(schema_field_from_key(other), 55u) << other;
  // The discriminator table follows the same rule with four keys, so `propertyname` in the wrong
  // case gives 4.
  EXPECT_EQ(discriminator_field_from_key("propertyName"), 0u);
  EXPECT_EQ(discriminator_field_from_key("x-vorn-property-name"), 3u);
  EXPECT_EQ(discriminator_field_from_key("propertyname"), 4u);
  // Two keys here, so 2 means unknown; `Name` misses because of its capital.
  EXPECT_EQ(enum_value_name_field_from_key("description"), 1u);
  EXPECT_EQ(enum_value_name_field_from_key("Name"), 2u);
}

// Builds an expected composition member without going through the YAML reader; the other members
// keep their defaults.
Schema titled(const char* title) {
  Schema s;
  s.title = title;
  return s;
}

// One schema that uses every key, checked field by field through the canonical dump.
TEST(SchemaRecord, AllKeysThroughTheCanonicalDump) {
  // Several values are chosen so that the stored form differs from the written one. `anyOf` is a
  // map with its keys out of order, `examples` wraps its value in a named entry, `writeOnly` holds
  // a number, and `definitions` has one bad entry beside a good one. The vendor pairs carry
  // different values, so swapping the two members of a pair would show up.
  Schema s = yaml_schema(R"(
$ref: '#/components/schemas/Base'
title: Pet
type: [object, 'null']
format: custom
x-tolvane-type: literal<true>
x-vorn-type: other
contentMediaType: application/json
properties: {name: string}
required: [name]
items: integer
$defs: {D: boolean}
uniqueItems: true
default: {a: 1}
additionalProperties: false
patternProperties: {'^x': {type: string}}
enum: [a, ~]
const: c
oneOf: [{title: One}]
anyOf: {'1': {title: B}, '0': {title: A}}
allOf: []
not: {type: integer}
description: A pet
example: 1.5
examples: {e: {value: 2}}
minimum: 3
minLength: 1
maxLength: 9
pattern: '^[a-z]+$'
x-is-beta: true
nullable: false
deprecated: true
readOnly: true
discriminator: {propertyName: kind, mapping: {a: '#/A'}}
x-tolvane-ignore: false
x-vorn-ignore: true
x-tolvane-type-name: PetT
x-vorn-type-name: PetV
x-tolvane-sdk-group-name: [g]
x-vorn-sdk-group-name: h
x-tags: [t]
x-tolvane-enum: {a: {name: A}}
x-vorn-enum: {b: ~}
x-enum-varnames: [A, B]
x-tolvane-property-name: pt
x-vorn-property-name: pv
x-tolvane-discriminated: true
x-vorn-discriminated: false
if: {}
$dynamicRef: '#x'
$recursiveRef: '#'
definitions: {E: {type: string}, F: {type: 5}}
writeOnly: 7
contentEncoding: base64
contentSchema: {type: integer}
$anchor: loc9
)");
  // Kept in a named variable because `fields` below is a reference into it.
  json::Value dump = dump_record(s);
  ASSERT_TRUE(dump.is_object());
  const json::Object& fields = dump.as_object();

  // Nested schemas are expected as dumps of schemas built in code, since writing one out would
  // mean repeating its 61 members for each nested place.
  auto schema_dump = [](const Schema& schema) { return dump_record(schema); };
  // Assembles expected objects that contain dumped schemas, which YAML text for `json_of` could
  // not state briefly. Members of an initializer list are const, so each value is copied into the
  // object.
  auto object = [](std::initializer_list<std::pair<const char*, json::Value>> members) {
    json::Object o;
    for (const auto& [k, v] : members) o.insert_or_assign(std::string(k), v);
    return json::Value::object(std::move(o));
  };
  auto array = [](std::vector<json::Value> items) { return json::Value::array(std::move(items)); };

  // `field` is the member name used in the dump, not the YAML key: `$ref` appears as `reference`
  // and `type` as `ty`.
  struct Expected {
    const char* field;
    json::Value value;
  };
  // Rows follow the key order of `kSchemaKeys`, then come the members without a key; lookup is by
  // name, so the order only helps the reader. Worth noting are the converted values: `anyOf: {'1':
  // B, '0': A}` becomes a list in key order, A then B; `examples: {e: {value: 2}}` becomes `[2]`;
  // `if`, `$dynamicRef` and `$recursiveRef` are reduced to true; and `x-vorn-enum: {b: ~}` keeps
  // the entry `b` with both of its parts null.
  const Expected expected[] = {
      {"reference", json_of("'#/components/schemas/Base'")},
      {"title", json_of("Pet")},
      {"ty", json_of("[object, 'null']")},
      {"format", json_of("custom")},
      {"type_tolvane", json_of("'True'")},
      {"type_vorn", json_of("Unsupported")},
      {"content_media_type", json_of("application/json")},
      {"properties", object({{"values", object({{"name", schema_dump(schema_of_type("string"))}})},
                             {"declared", json::Value::boolean(true)}})},
      {"required", json_of("[name]")},
      {"items", schema_dump(schema_of_type("integer"))},
      {"defs", object({{"D", schema_dump(schema_of_type("boolean"))}})},
      {"unique_items", json_of("true")},
      {"default", json_of("{a: 1}")},
      {"additional_properties", json_of("false")},
      {"pattern_properties", json_of("{'^x': {type: string}}")},
      {"enum_values", json_of("[a, ~]")},
      {"const_value", json_of("c")},
      {"one_of", array({schema_dump(titled("One"))})},
      {"any_of", array({schema_dump(titled("A")), schema_dump(titled("B"))})},
      {"all_of", json_of("[]")},
      {"not_schema", json_of("{type: integer}")},
      {"description", json_of("A pet")},
      {"example", json_of("1.5")},
      {"examples", json_of("[2]")},
      {"minimum", json_of("3")},
      {"min_length", json_of("1")},
      {"max_length", json_of("9")},
      {"pattern", json_of("'^[a-z]+$'")},
      {"is_beta", json_of("true")},
      {"nullable", json_of("false")},
      {"deprecated", json_of("true")},
      {"read_only", json_of("true")},
      {"discriminator",
       json_of("{property_name: kind, mapping: {a: '#/A'}, property_name_tolvane: ~, property_name_vorn: ~}")},
      {"ignore_tolvane", json_of("false")},
      {"ignore_vorn", json_of("true")},
      {"type_name_tolvane", json_of("PetT")},
      {"type_name_vorn", json_of("PetV")},
      {"sdk_group_name_tolvane", json_of("[g]")},
      {"sdk_group_name_vorn", json_of("h")},
      {"x_tags", json_of("[t]")},
      {"enum_names_tolvane", json_of("{a: {name: A, description: ~}}")},
      {"enum_names_vorn", json_of("{b: {name: ~, description: ~}}")},
      {"enum_varnames", json_of("[A, B]")},
      {"property_name_tolvane", json_of("pt")},
      {"property_name_vorn", json_of("pv")},
      {"discriminated_tolvane", json_of("true")},
      {"discriminated_vorn", json_of("false")},
      {"conditional", json_of("true")},
      {"dynamic_ref", json_of("true")},
      {"recursive_ref", json_of("true")},
      {"write_only", json_of("7")},
      // Read as leniently as `$defs`: one malformed entry empties the map.
      {"definitions", object({})},
      {"content_encoding", json_of("base64")},
      {"content_schema", schema_dump(schema_of_type("integer"))},
      {"anchor", json_of("loc9")},
      // The members that no key sets keep their absent values.
      {"reference_nullable", json_of("false")},
      {"multi_type_union", json_of("false")},
      {"ref_origin", json_of("~")},
      {"malformed", json_of("false")},
      {"unresolved_reference", json_of("false")},
      {"discarded_composition", json_of("false")},
  };
  // 55 keyed members plus 6 without a key make 61. As the names in the table are distinct and each
  // is looked up below, equal sizes also prove that the dump holds no member the table lacks.
  ASSERT_EQ(std::size(expected), 61u);
  EXPECT_EQ(fields.size(), 61u);
  for (const Expected& e : expected) {
    const json::Value* actual = fields.get(e.field);
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(actual, nullptr) << e.field;
    EXPECT_EQ(*actual, e.value) << e.field << ": " << debug_text(*actual) << "\nexpected " << debug_text(e.value);
  }
  // The example keeps its floating form.
  EXPECT_TRUE(fields.get("example")->is_float());

  // The empty schema dumps every member at its absent value.
  json::Value empty = dump_record(Schema());
  // An absent `required` is an empty list, not null, whereas an absent `items` is null.
  // `properties` records separately whether the key was declared, so an empty map does not by
  // itself mean that the key was there.
  EXPECT_EQ(*empty.as_object().get("required"), json_of("[]"));
  EXPECT_EQ(*empty.as_object().get("properties"), json_of("{values: {}, declared: false}"));
  EXPECT_EQ(*empty.as_object().get("items"), json::Value::null());
  // A `required` that is not a list of names is kept as `Unlisted`, distinct from an empty list.
  // The dump is a temporary, but it lives until the end of the full expression, so the pointer
  // from `get` is still valid when dereferenced.
  EXPECT_EQ(*dump_record(yaml_schema("required: true")).as_object().get("required"), json_of("Unlisted"));
}

// Equality compares what was read, not how it was written: different YAML is equal when it gives
// the same record, and similar YAML is unequal when the record keeps the difference.
TEST(SchemaRecord, Equality) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Maps ignore order while lists keep it. Numbers compare by kind, so 1 differs from 1.0, yet 1.0
  // equals 1.00. Absence matters member by member: `oneOf: []` differs from no `oneOf`, but
  // `required: []` equals no `required`. `properties: {}` counts as declared and `properties: ~`
  // does not. A value of the wrong type can read as absent, as with `deprecated: 'true'`.
  const Case cases[] = {
      {"properties: {a: string, b: integer}", "properties: {b: integer, a: string}", true},
      {"default: {a: 1, b: [1, 2]}", "default: {b: [1, 2], a: 1}", true},
      {"default: [1, 2]", "default: [2, 1]", false},
      {"default: 1", "default: 1.0", false},
      {"default: 1", "default: '1'", false},
      {"example: 1.0", "example: 1.00", true},
      {"$defs: {A: {}, B: string}", "$defs: {B: string, A: {}}", true},
      {"x-tolvane-enum: {a: ~, b: {name: B}}", "x-tolvane-enum: {b: {name: B}, a: ~}", true},
      {"x-tolvane-enum: {a: ~}", "x-vorn-enum: {a: ~}", false},
      {"oneOf: [{title: A}, {title: B}]", "oneOf: [{title: B}, {title: A}]", false},
      {"oneOf: [{title: A}, {title: B}]", "oneOf: {'1': {title: B}, '0': {title: A}}", true},
      {"oneOf: []", "{}", false},
      {"required: [a, b]", "required: [b, a]", false},
      {"required: []", "{}", true},
      {"required: {}", "{}", false},
      {"properties: {}", "properties: ~", false},
      {"properties: ~", "{}", true},
      {"items: {type: string}", "items: string", true},
      {"items: {type: string}", "items: {type: integer}", false},
      {"items: ~", "{}", true},
      {"additionalProperties: true", "additionalProperties: {}", false},
      {"additionalProperties: {}", "additionalProperties: []", true},
      {"enum: [1, ~]", "enum: [1, null]", true},
      {"discriminator: {propertyName: k, mapping: {a: A, b: B}}",
       "discriminator: {mapping: {b: B, a: A}, propertyName: k}", true},
      {"type: [a]", "type: a", false},
      {"deprecated: 'true'", "{}", true},
  };
  for (const Case& c : cases) {
    Schema a = yaml_schema(c.a);
    Schema b = yaml_schema(c.b);
    // Checked in both directions, so that a comparison which looks at just one side's members
    // would fail on one of the two lines.
    EXPECT_EQ(a == b, c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(b == a, c.equal) << c.b << " vs " << c.a;
  }
  // The malformed schema differs from the empty one only in `malformed`; a null component is the empty one.
  EXPECT_NE(malformed_schema(), Schema());
  // Built by hand from the defaults, to show that no other member is touched.
  Schema flagged;
  flagged.malformed = true;
  EXPECT_EQ(malformed_schema(), flagged);
  EXPECT_EQ(yaml_schema("~"), Schema());
  // Null means different things by position: a whole schema of `~` is the empty schema, but a
  // property whose value is `~` is not.
  EXPECT_NE(*yaml_schema("properties: {a: ~}").properties.values.get("a"), Schema());
  // This flag has no key, yet it takes part in equality, so a schema carrying it must not pass for
  // an empty one.
  Schema unresolved;
  unresolved.unresolved_reference = true;
  EXPECT_NE(unresolved, Schema());
}

// Nested schemas sit behind pointers, optionals, maps, vectors and a variant. The text puts
// something to edit behind each of these, and the test changes the copy through every one of them.
TEST(SchemaRecord, CopiesAreDeep) {
  const char* text = R"(
properties: {a: {items: {properties: {b: string}}}}
items: {oneOf: [{title: X}]}
additionalProperties: {$defs: {D: {title: Y}}}
allOf: [{discriminator: {propertyName: k}}]
default: {v: [1]}
)";
  Schema original = yaml_schema(text);
  Schema copy = original;
  EXPECT_EQ(copy, original);

  // Goes two property maps and one `items` deep, so copying just the outermost level would leave
  // `b` shared.
  copy.properties.values.get("a")->items->properties.values.get("b")->title = "changed";
  (*copy.items->one_of)[0].title = "changed";
  // `std::get` throws if the variant does not hold the schema alternative, which the mapping under
  // `additionalProperties` in the text provides.
  std::get<kAdditionalPropertiesSchema>(*copy.additional_properties)->defs->get("D")->title = "changed";
  copy.all_of->front().discriminator->property_name = "changed";
  // Grows the list in the default from `[1]` to `[1, 2]`, covering JSON values as well as schemas.
  copy.default_value->as_object().get("v")->as_array().push_back(json::Value::unsigned_integer(2));
  // Passes as soon as a single edit took effect; the next line is the one that detects sharing,
  // since one edit reaching the original would make it differ from a fresh read of the text.
  EXPECT_NE(copy, original);
  EXPECT_EQ(original, yaml_schema(text));

  // Declared first and assigned afterwards, so that this runs copy assignment; the initialisation
  // of `copy` above runs the copy constructor.
  Schema assigned;
  assigned = original;
  // Dropping the source's `items` must leave the assigned schema's own `items` in place, with its
  // content still readable.
  original.items.reset();
  EXPECT_TRUE(assigned.items);
  EXPECT_EQ((*assigned.items->one_of)[0].title, "X");
}

// The rendering names the alternative held by a variant, wraps optionals in `Some` or prints
// `None`, and quotes and escapes strings. The exact text is compared, so spacing and member order
// are part of what is fixed here.
TEST(SchemaRecord, DiagnosticRendering) {
  EXPECT_EQ(debug_text(TypeField("string")), "Single(\"string\")");
  EXPECT_EQ(debug_text(TypeField(std::vector<std::string>{"a", "b"})), "Multiple([\"a\", \"b\"])");
  EXPECT_EQ(debug_text(RequiredList::listed({"id"})), "Listed([\"id\"])");
  EXPECT_EQ(debug_text(RequiredList::unlisted()), "Unlisted");
  EXPECT_EQ(debug_text(AdditionalProperties(true)), "Bool(true)");
  // The braces fill the members in declaration order, so `k` lands in `property_name_tolvane` and
  // the last member stays empty.
  EXPECT_EQ(debug_text(Discriminator{"kind", {{"a", "#/A"}}, "k", std::nullopt}),
            "Discriminator { property_name: \"kind\", mapping: {\"a\": \"#/A\"}, property_name_tolvane: Some(\"k\"), "
            "property_name_vorn: None }");
  EXPECT_EQ(debug_text(EnumValueName{"A", std::nullopt}), "EnumValueName { name: Some(\"A\"), description: None }");
  // Unsigned, negative and floating values share the label `Number`, and the bare YAML word `x`
  // becomes a string.
  EXPECT_EQ(debug_text(json_of("{a: [1, -2, 1.5, x, true, ~]}")),
            "Object {\"a\": Array [Number(1), Number(-2), Number(1.5), String(\"x\"), Bool(true), Null]}");

  // After C++ and YAML unescaping the title is `a"b`; the rendering must escape the quote again.
  std::string text = debug_text(yaml_schema("{title: \"a\\\"b\", items: string, additionalProperties: {}}"));
  // Searching backwards from position 0 can match just at the start, so a result of 0 means that
  // the text has this prefix.
  EXPECT_EQ(text.rfind("Schema { reference: None, title: Some(\"a\\\"b\"), ty: None,", 0), 0u) << text;
  EXPECT_NE(text.find("items: Some(Schema { reference: None, title: None, ty: Some(Single(\"string\")),"),
            std::string::npos)
      << text;
  // The two `Schema` words differ in role: the first names the variant alternative, the second
  // opens the record inside it.
  EXPECT_NE(text.find("additional_properties: Some(Schema(Schema { reference: None,"), std::string::npos) << text;
  EXPECT_NE(text.find("required: Listed([]),"), std::string::npos) << text;
  EXPECT_NE(text.find("properties: SchemaProperties { values: {}, declared: false },"), std::string::npos) << text;
  EXPECT_NE(text.find("type_tolvane: None, type_vorn: None,"), std::string::npos) << text;
  // The members that no key sets come last.
  EXPECT_TRUE(text.ends_with("recursive_ref: false, write_only: None, definitions: None, content_encoding: None, "
                             "content_schema: None, anchor: None, reference_nullable: false, "
                             "multi_type_union: false, ref_origin: None, malformed: false, "
                             "unresolved_reference: false, discarded_composition: false }"))
      << text;
}

}  // namespace
}  // namespace tolvane::openapi
