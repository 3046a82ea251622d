// Schema nodes of any shape read from YAML and from buffered content, and the type-extension keys.
#include "openapi/read/maybe_schema.h"

#include <gtest/gtest.h>

#include "read_test_support.h"

namespace tolvane::openapi {
namespace {

// "type:NAME", "malformed", "empty", "absent" or "error: message".
std::string describe_schema(const Schema& schema) {
  // "malformed+" marks a schema that is flagged malformed but differs from malformed_schema(), so
  // a plain "malformed" also proves that nothing else was set.
  if (schema.malformed) return schema == malformed_schema() ? "malformed" : "malformed+";
  if (schema == Schema{}) return "empty";
  // Alternative 0 of the type is a single name. The schema rebuilt from that name must equal the
  // whole, so one more field set beside the type gives "other" instead of a misleading
  // "type:string".
  if (schema.ty && schema.ty->index() == 0 && schema == schema_of_type(std::get<0>(*schema.ty)))
    return "type:" + std::get<0>(*schema.ty);
  return "other";
}

// The value sits behind "p: " so that an empty text still makes a node: the null value of the one
// key, which value(0) picks out.
std::string property(std::string_view value) {
  yaml::Document document = testing::compose_or_die("p: " + std::string(value));
  Schema schema;
  ReadStatus status = read_maybe_schema_from_yaml(document.root().value(0), schema);
  return status.failed() ? "error: " + status.error().message : describe_schema(schema);
}

// Same node as in property(), read through the optional reader. "absent" means that the read
// succeeded and left the optional empty, which is not the same as an empty schema.
std::string items(std::string_view value) {
  yaml::Document document = testing::compose_or_die("p: " + std::string(value));
  std::optional<Schema> schema;
  ReadStatus status = read_optional_maybe_schema_from_yaml(document.root().value(0), schema);
  if (status.failed()) return "error: " + status.error().message;
  return schema ? describe_schema(*schema) : "absent";
}

// Both readers must agree on every row except the nulls, where a property is malformed and items
// are absent. Scalars that resolve to a number or boolean degrade, and what stays text becomes a
// type name: 0x1F is a number and malformed, 0x1_G is text and gives "type:0x1_G". Infinities and
// NaN also become type names, in one spelling: 1e999 overflows and reads as ".inf". A tag that its
// scalar cannot satisfy is an error, not a malformed schema.
TEST(MaybeSchema, YamlNodesOfEveryShape) {
  struct Case {
    const char* yaml;
    const char* as_property;
    const char* as_items;
  } cases[] = {
      {"string", "type:string", "type:string"},
      {"'integer'", "type:integer", "type:integer"},
      {"''", "type:", "type:"},
      {"~", "malformed", "absent"},
      {"", "malformed", "absent"},
      {"null", "malformed", "absent"},
      {"!!str null", "type:null", "type:null"},
      {"'null'", "type:null", "type:null"},
      {"!!null x", "malformed", "absent"},
      {"true", "malformed", "malformed"},
      {"TRUE", "malformed", "malformed"},
      {"yes", "type:yes", "type:yes"},
      {"on", "type:on", "type:on"},
      {"inf", "type:inf", "type:inf"},
      {"1_000.5", "type:1_000.5", "type:1_000.5"},
      {"3", "malformed", "malformed"},
      {"2.5", "malformed", "malformed"},
      {"0x1F", "malformed", "malformed"},
      {"012", "malformed", "malformed"},
      {"18446744073709551616", "malformed", "malformed"},
      {"0x1_G", "type:0x1_G", "type:0x1_G"},
      {".inf", "type:.inf", "type:.inf"},
      {"+.INF", "type:.inf", "type:.inf"},
      {"1e999", "type:.inf", "type:.inf"},
      {"-.Inf", "type:-.inf", "type:-.inf"},
      {"-1e999", "type:-.inf", "type:-.inf"},
      {".NaN", "type:.nan", "type:.nan"},
      {"-.nan", "type:.nan", "type:.nan"},
      {"[a, b]", "malformed", "malformed"},
      {"[[x], {a: b}, c]", "malformed", "malformed"},
      {"{}", "empty", "empty"},
      {"{type: string}", "type:string", "type:string"},
      {"!!int abc", "error: invalid u64", "error: invalid u64"},
      {"!!int -abc", "error: invalid i64", "error: invalid i64"},
      {"!!int '12'", "malformed", "malformed"},
      {"!!bool yes", "error: invalid boolean (strict mode expects true/false)",
       "error: invalid boolean (strict mode expects true/false)"},
      {"!!bool ' True '", "malformed", "malformed"},
      {"!!float abc", "error: invalid floating point", "error: invalid floating point"},
      {"!!float .nan", "type:.nan", "type:.nan"},
      {"!!binary aW50ZWdlcg==", "type:integer", "type:integer"},
      {"!!binary a-b", "error: invalid !!binary base64", "error: invalid !!binary base64"},
      {"!!timestamp 2024-01-01", "error: cannot deserialize tagged scalar into string",
       "error: cannot deserialize tagged scalar into string"},
      {"!!seq x", "error: cannot deserialize tagged scalar into string",
       "error: cannot deserialize tagged scalar into string"},
      {"!!timestamp ~", "malformed", "absent"},
      {"!unknown string", "type:string", "type:string"},
  };
  for (const Case& c : cases) {
    // The YAML text is streamed as the failure note because all rows share these two lines.
    EXPECT_EQ(property(c.yaml), c.as_property) << c.yaml;
    EXPECT_EQ(items(c.yaml), c.as_items) << c.yaml;
  }
}

// value(0) is the anchored node and value(1) the alias to it; the alias needs no handling by the
// caller.
TEST(MaybeSchema, AliasesReadAsTheirAnchoredNode) {
  yaml::Document document = testing::compose_or_die("a: &s {type: string}\nb: *s\n");
  Schema first, second;
  // ASSERT, because comparing the schemas means nothing once a read has failed; outcome() puts the
  // error text into the failure.
  ASSERT_EQ(testing::outcome(read_maybe_schema_from_yaml(document.root().value(0), first)), "ok");
  ASSERT_EQ(testing::outcome(read_maybe_schema_from_yaml(document.root().value(1), second)), "ok");
  EXPECT_TRUE(first == second);
  // Pins the common value as well, since two equally wrong schemas would pass the comparison
  // above.
  EXPECT_EQ(describe_schema(first), "type:string");
}

// Buffered nodes carry their kind already, so no scalar text is resolved here. Unit, boolean,
// number and sequence become malformed, a map is read as a schema object (an empty one gives the
// empty schema), and bytes are refused with an error.
TEST(MaybeSchema, BufferedNodesDegradeByKind) {
  BufferedSource source;
  // Each call reads into a new Schema, so no row sees the fields of the row before. The node is
  // passed by address and has to live only until the read returns, which a temporary argument
  // does.
  auto read = [&](const BufferedNode& node) {
    Schema schema;
    ReadStatus status = MaybeSchemaKind::read(source, &node, schema);
    return status.failed() ? "error: " + status.error().message : describe_schema(schema);
  };
  EXPECT_EQ(read(BufferedNode::of_text("string")), "type:string");
  EXPECT_EQ(read(BufferedNode::unit()), "malformed");
  EXPECT_EQ(read(BufferedNode::of_bool(true)), "malformed");
  EXPECT_EQ(read(BufferedNode::of_signed(-1)), "malformed");
  EXPECT_EQ(read(BufferedNode::seq({BufferedNode::of_text("x")})), "malformed");
  EXPECT_EQ(read(BufferedNode::map({})), "empty");
  EXPECT_EQ(read(BufferedNode::of_bytes("x")),
            "error: invalid type: byte array, expected a schema object or a non-object value to degrade");
}

// The text is matched whole and with its letter case, so "Literal<true>" is Unsupported.
// Unsupported is still a present value: 5 and '' give it too, while null leaves the optional empty
// and a sequence fails the read.
TEST(TypeExtension, ExactTextsOnly) {
  struct Case {
    const char* yaml;
    const char* result;
  } cases[] = {
      {"literal<true>", "True"},       {"'literal<false>'", "False"}, {"Literal<true>", "Unsupported"},
      {"5", "Unsupported"},            {"''", "Unsupported"},         {"~", "absent"},
      {"[literal<true>]", "error: expected string scalar"},
  };
  for (const Case& c : cases) {
    yaml::Document document = testing::compose_or_die("x-vorn-type: " + std::string(c.yaml));
    std::optional<TypeExtension> extension;
    ReadStatus status = read_type_extension_from_yaml(document.root().value(0), extension);
    // Failure is tested first and absence second, so the optional is dereferenced only when it
    // holds a value.
    std::string got = status.failed()    ? "error: " + status.error().message
                      : !extension       ? "absent"
                                         : TypeExtensionKind::dump(*extension).as_text();
    EXPECT_EQ(got, c.result) << c.yaml;
  }
}

// The pair is filled by hand, without a reader, to test the choice between its two members alone.
TEST(ExtensionPair, PickRules) {
  ExtensionPair<std::optional<bool>> flag;
  flag.tolvane = false;
  flag.vorn = true;
  EXPECT_FALSE(flag.flag());  // an explicit false in the first beats a true in the second
  // reset() makes the first member absent, which is not the same as false: only now does the
  // second one count.
  flag.tolvane.reset();
  EXPECT_TRUE(flag.flag());
  ExtensionPair<std::optional<std::string>> name;
  name.tolvane = " \t";
  name.vorn = "fallback";
  EXPECT_EQ(*name.pick_name(), "fallback");  // a blank name falls back
  EXPECT_EQ(*name.pick(), " \t");            // other values: first present wins
  // With text that is not blank in the first member, the fallback is ignored although it is still
  // set.
  name.tolvane = "own";
  EXPECT_EQ(*name.pick_name(), "own");
}

}  // namespace
}  // namespace tolvane::openapi
