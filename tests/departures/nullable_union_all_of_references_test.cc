// An allOf of a union with a null member, beside a member that holds of objects only: every member admits null, so
// the places that refer to it are optional where its type holds no None. The stand-in for the reference's tree is
// tolvane's tree of the same document with the unions' null members left out, which lowers the allOfs alike; the
// comparison is that departure and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "support/departure_trees.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::compare {
namespace {

// NULL is replaced by a null member for tolvane's document and by nothing for the stand-in. Set refers to a union of
// one object and null, Pair to a union of two objects and null; a required property refers to Pair.
constexpr std::string_view kNullableAllOfSpec = R"(openapi: 3.1.0
info: {title: Drawn, version: '1'}
paths:
  /set:
    get:
      operationId: getSet
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema: {$ref: '#/components/schemas/Set'}
  /holder:
    get:
      operationId: getHolder
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema: {$ref: '#/components/schemas/Holder'}
components:
  schemas:
    Set:
      allOf:
        - $ref: '#/components/schemas/Base'
        - required: [name]
    Pair:
      allOf:
        - $ref: '#/components/schemas/Either'
        - minProperties: 1
    Holder:
      type: object
      properties:
        pair: {$ref: '#/components/schemas/Pair'}
      required: [pair]
    Base:
      anyOf:
        - {type: object, properties: {in: {type: string}}, required: [in]}NULL
    Either:
      oneOf:
        - {type: object, properties: {a: {type: string}}, required: [a]}
        - {type: object, properties: {b: {type: integer}}, required: [b]}NULL
)";

std::string nullable_all_of_spec(std::string_view member) {
  std::string text(kNullableAllOfSpec);
  for (std::size_t at = text.find("NULL"); at != std::string::npos; at = text.find("NULL", at)) {
    text.replace(at, 4, member);
  }
  return text;
}

TEST(NullableUnionAllOfReferences, TheOptionalReferencesAreTheDeparture) {
  testing::put_venv_on_path();
  testing::TempDir work;
  const std::filesystem::path spec =
      testing::generate_tree_and_stand_in(work, nullable_all_of_spec("\n        - {type: 'null'}"), nullable_all_of_spec(""));
  auto compared = testing::compare_with_stand_in(work, spec);
  ASSERT_TRUE(compared.ok());
  const std::set<std::string> files = testing::departed_files(*compared, "nullable-union-all-of-references");
  const std::set<std::string> expected = {"src/drawn/client.py", "src/drawn/raw_client.py",
                                          "src/drawn/types/holder.py"};
  EXPECT_EQ(files, expected);

  // Another type made optional is no part of it.
  testing::TempDir edited;
  std::filesystem::copy(work.path() / "tolvane", edited.path(), std::filesystem::copy_options::recursive);
  std::string client = edited.read("src/drawn/client.py");
  const std::size_t holder = client.find("-> Holder:");
  ASSERT_NE(holder, std::string::npos);
  client.replace(holder, 10, "-> typing.Optional[Holder]:");
  edited.write("src/drawn/client.py", client);
  auto mismatched = testing::compare_with_stand_in(work, spec, edited.path());
  ASSERT_TRUE(mismatched.ok());
  EXPECT_EQ(testing::only_unexplained(*mismatched), "src/drawn/client.py");
}

}  // namespace
}  // namespace tolvane::compare
