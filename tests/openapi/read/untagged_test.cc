// Untagged forms: capture, the trial order, the single mismatch message, and the base-path shapes.
#include <gtest/gtest.h>

#include "openapi/model/base_path.h"
#include "openapi/model/schema.h"
#include "read_test_support.h"

namespace tolvane::openapi {
namespace {

template <class Kind>
std::string read_form_yaml(std::string_view text, typename Kind::value_type& out) {
  yaml::Document document = testing::compose_or_die(text);
  YamlSource source;
  return testing::outcome(Kind::read(source, document.root(), out));
}

// The value is first copied into a buffered node, and the form is tried on that copy. This path
// has no text position, so a mismatch is the bare message.
template <class Kind>
std::string read_form_json(const json::Value& value, typename Kind::value_type& out) {
  BufferedNode node = capture_json_value(value);
  BufferedSource source;
  return testing::outcome(Kind::read(source, &node, out));
}

TEST(Untagged, TypeFieldTriesTextThenListOfTexts) {
  TypeField ty;
  EXPECT_EQ(read_form_yaml<TypeFieldKind>("string", ty), "ok");
  EXPECT_EQ(ty, TypeField(std::in_place_index<0>, "string"));
  EXPECT_EQ(read_form_yaml<TypeFieldKind>("[string, 'null']", ty), "ok");
  // The index is given explicitly so that the chosen alternative is checked as well as its
  // content: 0 is the single name, 1 the list. An empty sequence also lands on 1, with no names.
  EXPECT_EQ(ty, TypeField(std::in_place_index<1>, std::vector<std::string>{"string", "null"}));
  EXPECT_EQ(read_form_yaml<TypeFieldKind>("[]", ty), "ok");
  EXPECT_EQ(ty, TypeField(std::in_place_index<1>));
  const char* kMismatch = "data did not match any variant of untagged enum TypeField";
  for (const char* bad : {"5", "true", "[string, 1]", "{a: b}", "~", "1.5"}) {
    // The position is that of the whole form, not of the element at fault: "[string, 1]" fails on
    // its second element and still reports column 1.
    EXPECT_EQ(read_form_yaml<TypeFieldKind>(bad, ty), std::string(kMismatch) + " at line 1 column 1") << bad;
    EXPECT_EQ(read_form_json<TypeFieldKind>(json::Value::null(), ty), kMismatch);
  }
}

TEST(Untagged, BasePathShapes) {
  BasePath base;
  EXPECT_EQ(read_form_yaml<BasePathKind>("/api", base), "ok");
  EXPECT_EQ(std::get<0>(base), "/api");
  // The quotes make this text; the same digits unquoted are a number and are refused below.
  EXPECT_EQ(read_form_yaml<BasePathKind>("'123'", base), "ok");
  EXPECT_EQ(std::get<0>(base), "123");
  EXPECT_EQ(read_form_yaml<BasePathKind>("{}", base), "ok");
  EXPECT_TRUE(std::get<1>(base) == BasePathObject{});
  // Keys are matched by exact case, so `Path` is an unknown key and is dropped, and a null
  // `parameters` counts as absent. The result therefore equals the empty object.
  EXPECT_EQ(read_form_yaml<BasePathKind>("{Path: /x, parameters: ~}", base), "ok");
  EXPECT_TRUE(std::get<1>(base) == BasePathObject{});

  const std::string kMismatch = "data did not match any variant of untagged enum BasePath at line 1 column 1";
  // A null is refused for `path` and `paths-include-base-path`, unlike for `parameters`, and a
  // quoted 'true' is no boolean. One non-text key, as in "{path: /a, 0: /b}", spoils the object
  // even though its `path` is good.
  for (const char* bad : {"123", "true", "[/api]", "{path: ~}", "{path: 5}", "{paths-include-base-path: 'true'}",
                          "{paths-include-base-path: ~}", "{path: /a, 0: /b}", "{parameters: {1: x}}"})
    EXPECT_EQ(read_form_yaml<BasePathKind>(bad, base), kMismatch) << bad;
}

TEST(Untagged, BasePathParametersShapes) {
  BasePath base;
  // The returned reference points into `base`, which the next call overwrites, so finish with one
  // result before asking for another. The static empty value keeps the reference valid when no
  // parameters were read.
  auto parameters = [&](std::string_view yaml_parameters) -> const BasePathParameters& {
    std::string text = "{path: /p, parameters: " + std::string(yaml_parameters) + "}";
    EXPECT_EQ(read_form_yaml<BasePathKind>(text, base), "ok") << text;
    static const BasePathParameters kNone;
    const auto& object = std::get<1>(base);
    return object.parameters ? *object.parameters : kNone;
  };
  // By name: every member a mapping (default kept raw, other keys dropped) or a one-element sequence.
  const auto& by_name = parameters("{region: {default: eu, description: d}, zone: [1], any: {}, n: {default: ~}}");
  // Index 0 is the by-name map, 1 the list and 2 a raw value.
  ASSERT_EQ(by_name.index(), 0u);
  const auto& map = std::get<0>(by_name);
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map.entry(0).second.default_value, json::Value::text("eu"));
  // `zone: [1]` is read by position, so its one element becomes the default. The members `any` and
  // `n` below have none: a missing default and a null one come out alike.
  EXPECT_EQ(map.entry(1).second.default_value, json::Value::unsigned_integer(1));
  EXPECT_FALSE(map.entry(2).second.default_value.has_value());
  EXPECT_FALSE(map.entry(3).second.default_value.has_value());
  // One member of another shape makes the whole object one raw value.
  for (const char* raw_object : {"{a: {default: 1}, b: text}", "{a: ~}", "{a: [1, 2]}"}) {
    // In the first text the good member `a` does not save the object, and "[1, 2]" has one element
    // too many for the positional form.
    const auto& raw = parameters(raw_object);
    ASSERT_EQ(raw.index(), 2u) << raw_object;
    EXPECT_TRUE(std::get<2>(raw).is_object());
  }
  const auto& items = parameters("[1, two]");
  // List elements may differ in kind: here a number and a text.
  ASSERT_EQ(items.index(), 1u);
  EXPECT_EQ(std::get<1>(items).size(), 2u);
  EXPECT_EQ(parameters("text").index(), 2u);
  EXPECT_EQ(parameters("5").index(), 2u);
}

TEST(Untagged, CaptureFromJsonValueKeepsKindsAndOrder) {
  json::Object object;
  // "b" goes in before "a" so that a capture that sorted its keys would fail here and again after
  // the way back to JSON.
  object.insert_or_assign("b", json::Value::signed_integer(-3));
  object.insert_or_assign("a", json::Value::floating(1.5));
  BufferedNode node = capture_json_value(json::Value::object(std::move(object)));
  ASSERT_EQ(node.kind, BufferedNode::Kind::Map);
  ASSERT_EQ(node.entries.size(), 2u);
  EXPECT_EQ(node.entries[0].first, BufferedNode::of_text("b"));
  EXPECT_EQ(node.entries[0].second, BufferedNode::of_signed(-3));
  EXPECT_EQ(node.entries[1].second, BufferedNode::of_float(1.5));
  json::Value back;
  ASSERT_EQ(testing::outcome(buffered_to_json(node, back)), "ok");
  EXPECT_EQ(back.as_object().entry(0).first, "b");
}

TEST(Untagged, BufferedMessagesOfTheShapeReaders) {
  BufferedSource source;
  std::string text;
  BufferedNode bytes = BufferedNode::of_bytes("\xff");
  EXPECT_EQ(source.read_text(&bytes, text).error().message, "invalid value: byte array, expected a string");
  BufferedNode negative = BufferedNode::of_signed(-3);
  std::uint64_t count = 0;
  EXPECT_EQ(source.read_u64(&negative, count).error().message, "invalid value: integer `-3`, expected u64");
  BufferedNode five = BufferedNode::of_float(5.0);
  // A whole-valued float is still refused as a count, and as a wrong type; the negative integer
  // above has an acceptable type but a value out of range.
  EXPECT_EQ(source.read_u64(&five, count).error().message, "invalid type: floating point `5.0`, expected u64");
  json::Value value;
  EXPECT_EQ(buffered_to_json(bytes, value).error().message, "invalid type: byte array, expected any valid JSON value");
  BufferedNode int_key = BufferedNode::map({{BufferedNode::of_unsigned(1), BufferedNode::unit()}});
  EXPECT_EQ(buffered_to_json(int_key, value).error().message, "invalid type: integer `1`, expected a string key");
  // The product overflows a double and gives infinity, which JSON cannot hold; the conversion
  // succeeds and yields null instead of failing.
  BufferedNode infinite = BufferedNode::of_float(1e308 * 10);
  ASSERT_EQ(testing::outcome(buffered_to_json(infinite, value)), "ok");
  EXPECT_TRUE(value.is_null());
}

}  // namespace
}  // namespace tolvane::openapi
