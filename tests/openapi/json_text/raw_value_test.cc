// Raw JSON values read from JSON text.
#include "openapi/json_text/raw_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::openapi::json_text {
namespace {

// Reads JSON texts into value trees and checks kinds, member order, null handling and error
// wording. read_ok serves texts that must read whole: finish() fails the test if anything but
// whitespace follows the value, and a failed read yields a default Value so the test can continue.
// Texts meant to fail go to read_raw_value directly, since read_ok would report their errors.
json::Value read_ok(const std::string& text) {
  JsonTextReader reader(text);
  auto value = read_raw_value(reader);
  EXPECT_TRUE(value) << text << ": " << (value ? "" : value.error().text());
  EXPECT_TRUE(reader.finish()) << text;
  return value ? std::move(*value) : json::Value();
}

TEST(RawValue, KeepsKindsOrderAndTheLaterOfRepeatedKeys) {
  json::Value value = read_ok(R"( {"b": [1, -2, 2.5, -0, 18446744073709551616, null, true, "x\u0041"],
                                  "a": {}, "b2": [], "a": {"k": "v"}} )");
  const json::Object& members = value.as_object();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members.entry(0).first, "b");
  EXPECT_EQ(members.entry(1).first, "a");  // first place, later value
  EXPECT_EQ(members.entry(2).first, "b2");
  EXPECT_EQ(members.entry(1).second, json::Value::object({{"k", json::Value::text("v")}}));

  const json::Array& items = members.entry(0).second.as_array();
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0].as_unsigned(), 1u);
  EXPECT_EQ(items[1].as_signed(), -2);
  EXPECT_EQ(items[2].as_float(), 2.5);
  // An integer cannot carry the sign of -0, so it reads as a float; signbit checks the sign
  // because -0.0 == 0.0.
  EXPECT_TRUE(items[3].is_float());
  EXPECT_TRUE(std::signbit(items[3].as_float()));
  // One above the largest unsigned 64-bit integer, so it becomes a double, which holds 2^64
  // exactly.
  EXPECT_EQ(items[4].as_float(), 18446744073709551616.0);
  EXPECT_TRUE(items[5].is_null());
  EXPECT_EQ(items[6].as_bool(), true);
  EXPECT_EQ(items[7].as_text(), "xA");
  EXPECT_TRUE(members.entry(2).second.as_array().empty());
}

TEST(RawValue, OptionalNullIsAbsent) {
  JsonTextReader reader("[null, 0, {}]");
  ASSERT_TRUE(reader.begin_array());
  ContainerProgress progress;
  std::vector<std::optional<json::Value>> elements;
  while (*reader.has_next_element(progress)) {
    auto element = read_optional_raw_value(reader);
    ASSERT_TRUE(element);
    elements.push_back(std::move(*element));
  }
  ASSERT_TRUE(reader.end_array({}));
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_FALSE(elements[0].has_value());
  // Zero stays a present value; only null becomes an empty optional.
  EXPECT_EQ(elements[1], json::Value::unsigned_integer(0));
  EXPECT_EQ(elements[2], json::Value::object({}));
}

TEST(RawValue, FailuresEndTheRead) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Columns count from 1 and name the character where reading stopped: in "[1, 1e309]" column 9 is
  // the number's last digit, in "[nul]" column 11 is the ']' found instead of the second 'l'.
  const Case cases[] = {
      {"[1, 1e309]", "number out of range at line 1 column 9"},
      {"{\"a\": [nul]}", "expected ident at line 1 column 11"},
      {std::string(128, '['), "recursion limit exceeded at line 1 column 128"},
      {"{\"a\": 1,}", "trailing comma at line 1 column 9"},
  };
  for (const Case& c : cases) {
    JsonTextReader reader(c.text);
    auto value = read_raw_value(reader);
    ASSERT_FALSE(value) << c.text;
    EXPECT_EQ(value.error().text(), c.error);
  }
}

}  // namespace
}  // namespace tolvane::openapi::json_text
