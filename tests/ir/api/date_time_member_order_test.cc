// The date-time member of a union goes in front of its date member, wherever the SDK parses such a union.
#include "ir/api/date_time_member_order.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "ir/api/lowering.h"
#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

// U is parsed through Event's property; W only through a query parameter.
constexpr std::string_view kDocument = R"(
openapi: 3.0.3
info: {title: T, version: "1"}
paths:
  /w:
    get:
      parameters: [{in: query, name: w, schema: {$ref: '#/components/schemas/W'}}]
      responses: {"204": {description: ok}}
components:
  schemas:
    Day: {type: string, format: date}
    W: {oneOf: [{type: string, format: date}, {type: string, format: date-time}]}
    U: {oneOf: %s}
    Event: {type: object, properties: {at: {$ref: '#/components/schemas/U'}}}
)";

LoweredApi lowered(std::string_view members, bool vorn_strict = false) {
  std::string yaml(kDocument);
  yaml.replace(yaml.find("%s"), 2, members);
  base::Result<LoweringOptions> options = build_lowering_options({.package_name = "t"}, "");
  EXPECT_TRUE(options);
  options->departures.vorn_strict = vorn_strict;
  return lower_document(testing::document(yaml), *options);
}

std::string target_of(const LoweredApi& api, std::string_view name) {
  for (const TypeDefinition& definition : api.type_definitions) {
    const auto* alias = std::get_if<Alias>(&definition);
    if (alias != nullptr && alias->type_name == name) return debug_text(alias->target);
  }
  return "no alias " + std::string(name);
}

TEST(DateTimeMemberOrder, TheDateTimeMemberGoesInFrontOfTheFirstMemberHoldingADate) {
  const struct {
    std::string_view members;
    std::string_view target;
    std::string_view alias = "U";
  } cases[] = {
      {"[{type: string, format: date}, {type: string, format: date-time}]", "Union[DateTime, Date]"},
      {"[{type: string, format: date-time}, {type: string, format: date}]", "Union[DateTime, Date]"},
      // Past the date member only: the members between keep their places.
      {"[{type: string}, {type: string, format: date}, {type: integer}, {type: string, format: date-time}]",
       "Union[Str, DateTime, Date, Int]"},
      // A date through an alias.
      {"[{$ref: '#/components/schemas/Day'}, {type: string, format: date-time}]", "Union[DateTime, Named(Day)]"},
      // Within a list member, the items' own union.
      {"[{type: integer}, {type: array, items: {oneOf: [{type: string, format: date}, {type: string, format: "
       "date-time}]}}]",
       "Union[DateTime, Date]", "UOneItem"},
  };
  for (const auto& c : cases) {
    const LoweredApi api = lowered(c.members);
    EXPECT_EQ(target_of(api, c.alias), c.target) << c.members;
    // One order for every such union of the SDK, the written-only one too.
    EXPECT_EQ(target_of(api, "W"), "Union[DateTime, Date]") << c.members;
  }
}

TEST(DateTimeMemberOrder, TheDocumentsOrderStaysWhereNoneIsParsedAndUnderVornStrict) {
  const std::string_view members = "[{type: string}, {type: integer}]";
  EXPECT_EQ(target_of(lowered(members), "W"), "Union[Date, DateTime]");
  const std::string_view dates = "[{type: string, format: date}, {type: string, format: date-time}]";
  const LoweredApi strict = lowered(dates, /*vorn_strict=*/true);
  EXPECT_EQ(target_of(strict, "U"), "Union[Date, DateTime]");
  EXPECT_EQ(target_of(strict, "W"), "Union[Date, DateTime]");
}

}  // namespace
}  // namespace tolvane::ir
