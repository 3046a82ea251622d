// A JSON body of an allOf of one reference beside texts: the reference generator leaves its operation out with
// its whole sub-client, as it does for the same document with the wrapper marked nullable, which tolvane leaves
// out too. tolvane's tree of the first document against its tree of the second is that departure, and nothing
// else: every file of the difference is explained by the rule, and an unrelated line is not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "compare/tree_comparison.h"
#include "openapi/load/load_document.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tolvane::compare {
namespace {

// NULLABLE is replaced by nothing for tolvane's document and by a nullable mark for the stand-in of the
// reference's tree. The sub-client `customers` has a method with such a body and raises a 409 that no other
// method raises; the root method `add_note` sends the component Note, which nothing else uses.
constexpr std::string_view kSpec = R"(openapi: 3.0.3
info: {title: Ledger, version: '1'}
servers:
  - url: https://ledger.example.com
paths:
  /customers:
    get:
      tags: [customers]
      operationId: customers_list
      responses:
        '200':
          description: every customer
          content:
            application/json:
              schema: {type: array, items: {$ref: '#/components/schemas/Customer'}}
    post:
      tags: [customers]
      operationId: customers_create
      requestBody:
        content:
          application/json:
            schema:
              description: The customer to add.NULLABLE
              allOf: [{$ref: '#/components/schemas/Customer'}]
      responses:
        '204': {description: added}
        '409': {description: taken}
  /notes:
    post:
      operationId: add_note
      requestBody:
        content:
          application/json:
            schema:
              example: {text: t}NULLABLE
              allOf: [{$ref: '#/components/schemas/Note'}]
      responses:
        '204': {description: added}
    get:
      operationId: list_notes
      responses:
        '204': {description: listed}
components:
  schemas:
    Customer:
      type: object
      required: [name]
      properties:
        name: {type: string}
    Note:
      type: object
      properties:
        text: {type: string}
)";

std::string spec_with(std::string_view mark) {
  std::string text(kSpec);
  for (std::size_t at = text.find("NULLABLE"); at != std::string::npos; at = text.find("NULLABLE", at)) {
    text.replace(at, 8, mark);
  }
  return text;
}

TEST(LoneReferenceAllOfBody, TheRecoveredMethodsAndTheirModulesAreTheDeparture) {
  const char* path = std::getenv("PATH");
  const std::string venv = std::string(TOLVANE_SOURCE_DIR) + "/.venv/bin";
  ::setenv("PATH", (venv + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  testing::TempDir work;
  const auto spec = work.write("openapi.yaml", spec_with(""));
  const auto left_out = work.write("left_out.yaml", spec_with("\n              nullable: true"));
  for (const auto& [document, tree] : {std::pair{spec, "tolvane"}, std::pair{left_out, "reference"}}) {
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
    EXPECT_EQ(departure.id, "lone-reference-all-of-body") << departure.file;
    files.insert(departure.file);
  }
  const std::set<std::string> expected = {
      "README.md", "reference.md", "src/ledger/__init__.py", "src/ledger/client.py",
      "src/ledger/customers/client.py", "src/ledger/customers/raw_client.py", "src/ledger/errors/__init__.py",
      "src/ledger/errors/conflict_error.py", "src/ledger/raw_client.py", "src/ledger/types/__init__.py",
      "src/ledger/types/note.py"};
  EXPECT_EQ(files, expected);

  // An unrelated method beside the recovered ones is no part of it.
  testing::TempDir edited;
  std::filesystem::copy(work.path() / "tolvane", edited.path(), std::filesystem::copy_options::recursive);
  const std::string raw = edited.read("src/ledger/customers/raw_client.py");
  ASSERT_NE(raw.find("class RawCustomersClient"), std::string::npos);
  edited.write("src/ledger/raw_client.py",
               edited.read("src/ledger/raw_client.py") + "\n\ndef unrelated():\n    return 1\n");
  auto mismatched = compare_trees(work.path() / "reference", edited.path(), false, document());
  ASSERT_TRUE(mismatched.ok());
  ASSERT_EQ(mismatched->differences.size(), 1u);
  EXPECT_EQ(mismatched->differences[0].path, "src/ledger/raw_client.py");
}

}  // namespace
}  // namespace tolvane::compare
