// An enum text in a union member that an earlier member converts is refused only where the member cannot go first
// and no earlier member keeps the text as it is.
#include "document_refusals/lowered/converted_enum_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ir/api/lowering.h"
#include "ir/support/documents.h"

namespace tolvane::document_refusals {
namespace {

constexpr std::string_view kDocument = R"(
openapi: 3.0.3
info: {title: T, version: "1"}
paths: {}
components:
  schemas:
    Box: {type: object, properties: {v: {oneOf: %s}}}
    IntOrWord: {oneOf: [{type: integer}, {type: string, enum: ['true', '0']}]}
)";

// The converted text the refusal names, or "" when the document is not refused.
std::string refused_text(std::string_view members) {
  std::string yaml(kDocument);
  yaml.replace(yaml.find("%s"), 2, members);
  const base::Result<ir::LoweringOptions> options = ir::build_lowering_options({.package_name = "t"}, "");
  EXPECT_TRUE(options);
  const Refused refused = check_converted_enum_texts(ir::lower_document(ir::testing::document(yaml), *options));
  if (!refused) return "";
  const std::string prefix =
      R"(the property "v" of the type "Box" is a union in which an earlier member takes the enum value ")";
  EXPECT_EQ(refused->text().rfind(prefix, 0), 0u) << refused->text();
  return refused->text().substr(prefix.size(), refused->text().find('"', prefix.size()) - prefix.size());
}

TEST(ConvertedEnumTexts, RefusedOnlyWhereTheFirstMemberTakingTheTextConvertsIt) {
  const struct {
    std::string_view members;
    std::string_view text;
  } cases[] = {
      // The member holding the enum also holds an int, which would take the bool's values.
      {"[{type: boolean}, {$ref: '#/components/schemas/IntOrWord'}]", "true"},
      {"[{type: number}, {$ref: '#/components/schemas/IntOrWord'}]", "0"},
      // A str member takes the text as it is, strictly, wherever it stands.
      {"[{type: boolean}, {type: string}, {$ref: '#/components/schemas/IntOrWord'}]", ""},
      // Moved first: an int takes no date-time text.
      {"[{type: string, format: date-time}, {$ref: '#/components/schemas/IntOrWord'}]", ""},
      // An inline enum in array items or map values is open to any value.
      {"[{type: array, items: {type: number}}, {type: array, items: {type: string, enum: ['0', x]}}]", "0"},
      {"[{additionalProperties: {type: boolean}}, {additionalProperties: {type: string, enum: ['on']}}]", "on"},
      // Texts that no earlier member converts, or that an earlier one keeps.
      {"[{type: array, items: {type: number}}, {type: array, items: {type: string, enum: [a, b]}}]", ""},
      {"[{type: array, items: {type: string}}, {type: array, items: {type: number}}, "
       "{type: array, items: {type: string, enum: ['0']}}]",
       ""},
      {"[{type: object, properties: {a: {type: string}}}, {additionalProperties: {type: string, enum: ['1']}}]", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(refused_text(c.members), c.text) << c.members;
}

}  // namespace
}  // namespace tolvane::document_refusals
