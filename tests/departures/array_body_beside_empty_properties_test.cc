// A JSON body that refers to an array beside an empty `properties`: the reference generator sends `{}` from a
// method without body arguments, as tolvane does for the same document with the component typed `object`.
// tolvane's tree of the first document against its tree of the second is that departure, and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "compare/tree_comparison.h"
#include "openapi/load/load_document.h"
#include "support/run_binary.h"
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
  const auto spec = work.write("openapi.yaml", spec_of("array"));
  const auto stand_in = work.write("stand_in.yaml", spec_of("object"));
  for (const auto& [document, tree] : {std::pair{spec, "tolvane"}, std::pair{stand_in, "reference"}}) {
    testing::BinaryRun run = testing::run_tolvane(
        {"--no-config", "generate", "--spec", document.string(), "--output", (work.path() / tree).string()});
    ASSERT_EQ(run.exit_status, 0) << run.err;
  }
  auto document = [&] {
    auto loaded = openapi::load_document(spec);
    EXPECT_TRUE(loaded.ok());
    return std::optional<openapi::OpenApi>(std::move(*loaded));
  };

  auto compared = compare_trees(work.path() / "reference", work.path() / "tolvane", false, document());
  ASSERT_TRUE(compared.ok());
  for (const FileDifference& difference : compared->differences) ADD_FAILURE() << "unexplained: " << difference.path;
  std::set<std::string> files;
  for (const TreeDeparture& departure : compared->departures) {
    EXPECT_EQ(departure.id, "array-body-beside-empty-properties") << departure.file;
    files.insert(departure.file);
  }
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
  auto mismatched = compare_trees(work.path() / "reference", edited.path(), false, document());
  ASSERT_TRUE(mismatched.ok());
  ASSERT_EQ(mismatched->differences.size(), 1u);
  EXPECT_EQ(mismatched->differences[0].path, "src/ledger/entries/client.py");
}

}  // namespace
}  // namespace tolvane::compare
