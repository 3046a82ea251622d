// A component discriminator that maps, without oneOf or anyOf, to a schema that does not exist, on tolvane's own
// output: a generated SDK, copied as the reference and rewritten the way the reference generator writes it (no
// discriminant field, no module for its enum, a plain base for the model extending the component), compares as
// matched through the rule; an unrelated change, or a comparison without the document, is a mismatch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "support/generated_and_reference_tree.h"

namespace tolvane::compare {
namespace {

constexpr std::string_view kSpec = R"(openapi: 3.0.3
info: {title: Ips, version: '1'}
paths:
  /actions:
    post:
      operationId: act
      requestBody:
        content:
          application/json:
            schema:
              anyOf:
                - {type: object, properties: {note: {type: string}}}
                - {$ref: '#/components/schemas/Assign'}
      responses:
        '204': {description: ok}
components:
  schemas:
    Action:
      type: object
      required: [type]
      properties:
        type: {type: string, enum: [assign, unassign]}
      discriminator:
        propertyName: type
        mapping: {assign: '#/action_assign', unassign: '#/action_unassign'}
    Assign:
      allOf:
        - $ref: '#/components/schemas/Action'
        - type: object
          required: [type, droplet_id]
          properties:
            droplet_id: {type: integer}
)";

std::string read(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// tolvane's tree as Vorn writes it.
void write_reference(const std::filesystem::path& tolvane, const std::filesystem::path& reference) {
  std::filesystem::copy(tolvane, reference, std::filesystem::copy_options::recursive);
  const std::filesystem::path types = reference / "src/ips/types";
  std::filesystem::remove(types / "action_type.py");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(reference)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".py") continue;
    std::string text = read(entry.path());
    const std::string original = text;
    text = std::regex_replace(text, std::regex("\\n *\"ActionType\": \"[^\"\\n]*\","), "");
    text = std::regex_replace(text, std::regex("\\n *from \\.action_type import ActionType"), "");
    text = std::regex_replace(text, std::regex("\\n +\"?ActionType\"?,(?=\\n)"), "");
    text = std::regex_replace(text, std::regex("(\"ActionType\", |ActionType, )"), "");
    text = std::regex_replace(text, std::regex("\\n    type: ActionType\\n"), "");
    text = std::regex_replace(text, std::regex("IS_PYDANTIC_V2\\nfrom \\.action import Action\\n"),
                              "IS_PYDANTIC_V2, UniversalBaseModel\n");
    text = std::regex_replace(text, std::regex("class Assign\\(Action\\):"), "class Assign(UniversalBaseModel):");
    if (text != original) std::ofstream(entry.path()) << text;
  }
}

class DiscriminatorMappingNowhereTree : public testing::GeneratedAndReferenceTree {
 protected:
  void SetUp() override { generate(kSpec, write_reference); }
};

TEST_F(DiscriminatorMappingNowhereTree, MatchesThroughTheRuleUntilAnUnrelatedChange) {
  ASSERT_EQ(read(work_.path() / "reference/src/ips/types/action.py").find("    type: ActionType"), std::string::npos);
  expect_explained_until_an_unrelated_change(
      "discriminator-mapping-nowhere",
      {"src/ips/__init__.py", "src/ips/types/__init__.py", "src/ips/types/action.py", "src/ips/types/action_type.py",
       "src/ips/types/assign.py"},
      "src/ips/types/assign.py");
}

TEST_F(DiscriminatorMappingNowhereTree, NothingIsExplainedWithoutTheDocument) {
  expect_nothing_explained_without_the_document();
}

}  // namespace
}  // namespace tolvane::compare
