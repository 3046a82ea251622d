// Which enum texts pydantic's lax parsing of a primitive turns into a value of its own.
#include "ir/types/lax_text_coercion.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tolvane::ir {
namespace {

// A text under `converted` must make lax_mode_converts_text true for `kind` and one under `kept`
// must make it false. The views point at string literals, so they stay valid for the whole test.
struct Texts {
  PrimitiveKind kind;
  std::vector<std::string_view> converted;
  std::vector<std::string_view> kept;
};

// Bool matches whole words in either case and trims nothing, so " true" is kept, while Int takes "
// 1" and "1\t". Int allows a fraction only of zeros ("1.0", not "1.5") and a single underscore
// only between digits. Float takes "nan", but the two date kinds refuse it although they take
// infinity.
TEST(LaxModeConvertsText, EachPrimitiveTakesWhatPydanticParsesAsIt) {
  const std::vector<Texts> cases = {
      {PrimitiveKind::Bool,
       {"true", "TRUE", "False", "0", "1", "t", "F", "y", "n", "yes", "No", "on", "OFF"},
       {"", " true", "true ", "2", "tru", "yes!", "none", "null", "ja"}},
      {PrimitiveKind::Int,
       {"0", "-1", "+1", " 1", "1\t", "1_000", "1.0", "0.00", "00", "\xd9\xa1"},  // Arabic-Indic one
       {"1.5", "1e3", "1__0", "_1", "1_", "nan", "inf", "1x", "0x1", "", "-", ".", "1,5"}},
      {PrimitiveKind::Int64, {"2"}, {"2.5"}},
      {PrimitiveKind::Float,
       {"0", "1.5", "-1e3", "1E+3", ".5", "5.", "nan", "NaN", "-inf", "Infinity", " 2 ", "1_0.5"},
       {"1e", "e3", "1.5.1", "infinite", "n a n", "1x", "", "+", "."}},
      {PrimitiveKind::DateTime, {"0", "1.5", "-1", "inf", "2020-01-01", "2020-01-01T00:00:00Z"}, {"nan", "x", "20-1-1"}},
      {PrimitiveKind::Date, {"1e3", "Infinity", "2024-02-29"}, {"NaN", "now", "2024/02/29"}},
      {PrimitiveKind::Str, {}, {"true", "0"}},
      {PrimitiveKind::Any, {}, {"true", "0"}},
      {PrimitiveKind::Bytes, {}, {"true"}},
      {PrimitiveKind::BoolLiteralTrue, {}, {"true", "1"}},
      {PrimitiveKind::BoolLiteralFalse, {}, {"false", "0"}},
  };
  // Str, Any, Bytes and the two literal kinds have an empty `converted` list, so only the second
  // inner loop checks them.
  for (const Texts& texts : cases) {
    for (const std::string_view text : texts.converted) {
      EXPECT_TRUE(lax_mode_converts_text(texts.kind, text)) << primitive_kind_name(texts.kind) << " '" << text << "'";
    }
    for (const std::string_view text : texts.kept) {
      EXPECT_FALSE(lax_mode_converts_text(texts.kind, text)) << primitive_kind_name(texts.kind) << " '" << text << "'";
    }
  }
}

}  // namespace
}  // namespace tolvane::ir
