// A JSON body that refers to an array beside an empty `properties`: the reference generator sends `{}` from a
// method without body arguments, as tolvane does for the same document with the component typed `object`.
// tolvane's tree of the first document against its tree of the second is that departure, and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/departure_trees.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::compare {
namespace {

// KIND is `array` for tolvane's document and `object` for the stand-in of the reference's tree.
constexpr std::string_view kSpec = R"(openapi: 3.0.1
info: {title: Ledger, version: '1'}
servers:
  - url: https://ledger.example.com
paths:
  /entries/{id}:
    patch:
      tags: [entries]
      operationId: entries_patch
      parameters:
        - {name: id, in: path, required: true, schema: {type: string}}
      requestBody:
        required: true
        content:
          application/json:
            schema: {$ref: '#/components/schemas/PatchDocument'}
      responses:
        '204': {description: patched}
    get:
      tags: [entries]
      operationId: entries_get
      parameters:
        - {name: id, in: path, required: true, schema: {type: string}}
      responses:
        '200':
          description: the entry
          content:
            application/json:
              schema: {$ref: '#/components/schemas/Operation'}
components:
  schemas:
    PatchDocument:
      type: KIND
      items: {$ref: '#/components/schemas/Operation'}
      properties: {}
    Operation:
      type: object
      properties:
        op: {type: string}
        path: {type: string}
)";

std::string spec_of(std::string_view kind) {
  std::string text(kSpec);
  text.replace(text.find("KIND"), 4, kind);
  return text;
}

TEST(ArrayBodyBesideEmptyProperties, TheMethodsAndTheBodyTypeAreTheDeparture) {
  testing::put_venv_on_path();
  testing::TempDir work;
  const auto spec = testing::generate_tree_and_stand_in(work, spec_of("array"), spec_of("object"));
  auto compared = testing::compare_with_stand_in(work, spec);
  ASSERT_TRUE(compared.ok());
  const std::set<std::string> files = testing::departed_files(*compared, "array-body-beside-empty-properties");
  EXPECT_TRUE(files.contains("src/ledger/entries/client.py"));
  EXPECT_TRUE(files.contains("src/ledger/entries/raw_client.py"));
  EXPECT_TRUE(files.contains("src/ledger/types/patch_document.py"));
  EXPECT_TRUE(files.contains("reference.md"));

  // A change to the other method of the same module is no part of it.
  testing::TempDir edited;
  std::filesystem::copy(work.path() / "tolvane", edited.path(), std::filesystem::copy_options::recursive);
  const std::string client = edited.read("src/ledger/entries/client.py");
  const std::size_t at = client.find("def get(");
  ASSERT_NE(at, std::string::npos);
  edited.write("src/ledger/entries/client.py", client.substr(0, at) + "def fetch(" + client.substr(at + 8));
  auto mismatched = testing::compare_with_stand_in(work, spec, edited.path());
  ASSERT_TRUE(mismatched.ok());
  EXPECT_EQ(testing::only_unexplained(*mismatched), "src/ledger/entries/client.py");
}

}  // namespace
}  // namespace tolvane::compare
