// Tests of the JSON value: number forms and equality.
#include "json/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tolvane::json {
namespace {

TEST(JsonValue, NumbersKeepThreeFormsApart) {
  // A signed integer that is not negative takes the unsigned form, so 5 has one representation
  // whichever way it was made. The signed form is left for negative numbers.
  EXPECT_TRUE(Value::signed_integer(5).is_unsigned());
  EXPECT_EQ(Value::signed_integer(5).as_unsigned(), 5u);
  EXPECT_TRUE(Value::signed_integer(0).is_unsigned());
  EXPECT_TRUE(Value::signed_integer(-5).is_signed());
  EXPECT_EQ(Value::signed_integer(std::numeric_limits<std::int64_t>::min()).as_signed(),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Value::signed_integer(7), Value::unsigned_integer(7));
  // An integer and a floating number are never equal here, even when they denote the same
  // quantity.
  EXPECT_NE(Value::unsigned_integer(1), Value::floating(1.0));
  EXPECT_NE(Value::signed_integer(-1), Value::floating(-1.0));
  // Floating values compare as in C++: the two zeros are equal, and NaN differs from itself.
  EXPECT_EQ(Value::floating(0.0), Value::floating(-0.0));
  EXPECT_NE(Value::floating(std::nan("")), Value::floating(std::nan("")));
  // The largest unsigned value and -1 have the same 64 bits, so equality has to look at the form
  // before the number.
  EXPECT_NE(Value::unsigned_integer(std::numeric_limits<std::uint64_t>::max()),
            Value::signed_integer(-1));
}

TEST(JsonValue, EqualityOfKindsAndContainers) {
  Object ab;
  ab.insert_or_assign("a", Value::unsigned_integer(1));
  ab.insert_or_assign("b", Value::text("x"));
  Object ba;
  ba.insert_or_assign("b", Value::text("x"));
  ba.insert_or_assign("a", Value::unsigned_integer(1));
  EXPECT_EQ(Value::object(ab), Value::object(ba));  // members regardless of order
  EXPECT_NE(Value::array({Value::unsigned_integer(1), Value::text("x")}),
            Value::array({Value::text("x"), Value::unsigned_integer(1)}));  // arrays in order
  EXPECT_NE(Value::null(), Value::boolean(false));
  EXPECT_NE(Value::text("1"), Value::unsigned_integer(1));
  EXPECT_NE(Value::text("true"), Value::boolean(true));
  EXPECT_EQ(Value(), Value::null());
  EXPECT_NE(Value::array({}), Value::object({}));

  Value nested = Value::object(ab);
  nested.as_object()["list"] = Value::array({Value::null(), Value::object(ba)});
  Value copy = nested;
  EXPECT_EQ(copy, nested);
  // The new 1.0 differs from the old 1 only in form. The inequality below also shows that the copy
  // is deep: had the two shared their containers, the edit would have reached both.
  copy.as_object()["list"].as_array()[1].as_object()["a"] = Value::floating(1.0);
  EXPECT_NE(copy, nested);
  EXPECT_EQ(nested.as_object().entry(2).first, "list");
}

TEST(JsonValueDeathTest, AskingForAnotherFormIsAnInternalError) {
  // The statement runs in a child process, and the text is matched against what that process
  // writes to stderr as it dies.
  EXPECT_DEATH((void)Value::text("x").as_unsigned(), "JSON value holds text, not an unsigned integer");
}

}  // namespace
}  // namespace tolvane::json
