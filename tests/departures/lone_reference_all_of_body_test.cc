// A JSON body of an allOf of one reference beside texts: the reference generator leaves its operation out with
// its whole sub-client, as it does for the same document with the wrapper marked nullable, which tolvane leaves
// out too. tolvane's tree of the first document against its tree of the second is that departure, and nothing
// else: every file of the difference is explained by the rule, and an unrelated line is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/departure_trees.h"
#include "support/temp_dir.h"
#include "support/venv.h"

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

// The body's component is the document's only schema: with the method, the types package goes.
constexpr std::string_view kOnlyTypeSpec = R"(openapi: 3.0.3
info: {title: t, version: '1'}
paths:
  /pets:
    get:
      tags: [pets]
      operationId: pets_list
      responses:
        '204': {description: listed}
    post:
      tags: [pets]
      operationId: pets_create
      requestBody:
        content:
          application/json:
            schema:
              description: The pet to add.NULLABLE
              allOf: [{$ref: '#/components/schemas/Pet'}]
      responses:
        '204': {description: added}
components:
  schemas:
    Pet: {type: object, required: [name], properties: {name: {type: string}}}
)";

// A referenced object closed to every property, and an untyped array body inline and referenced: the sub-client
// `visits` is what the reference generator leaves out; NULLABLE is replaced by a `not` that keeps each shape one
// that tolvane leaves out too.
constexpr std::string_view kShapesSpec = R"(openapi: 3.0.3
info: {title: Clinic, version: '1'}
paths:
  /visits:
    get:
      tags: [visits]
      operationId: visits_list
      responses:
        '204': {description: listed}
  /visits/{id}/noshow:
    put:
      tags: [visits]
      operationId: visits_no_show
      parameters:
        - {name: id, in: path, required: true, schema: {type: string}}
      requestBody:
        content:
          application/json:
            schema: {$ref: '#/components/schemas/NoShow'}
      responses:
        '204': {description: marked}
  /visits/batch:
    post:
      tags: [visits]
      operationId: visits_batch
      requestBody:
        content:
          application/json:
            schema: {$ref: '#/components/schemas/Visits'}
      responses:
        '204': {description: added}
  /visits/tags:
    post:
      tags: [visits]
      operationId: visits_tag
      requestBody:
        content:
          application/json:
            schema: {items: {type: string}NULLABLE}
      responses:
        '204': {description: tagged}
components:
  schemas:
    NoShow: {type: object, additionalProperties: falseNULLABLE}
    Visits: {description: Some visits, items: {$ref: '#/components/schemas/Visit'}NULLABLE}
    Visit: {type: object, properties: {at: {type: string}}}
)";

std::string spec_with(std::string_view mark, std::string_view spec = kSpec) {
  std::string text(spec);
  for (std::size_t at = text.find("NULLABLE"); at != std::string::npos; at = text.find("NULLABLE", at)) {
    text.replace(at, 8, mark);
  }
  return text;
}

// tolvane's tree of the document under `tolvane`, and under `reference` its tree of the document whose wrappers
// admit null, which both generators leave out.
std::filesystem::path generate_both(const testing::TempDir& work, std::string_view text,
                                    std::string_view mark = "\n              nullable: true") {
  // Strict, the stand-in leaves the whole sub-client out with its endpoint, as the reference does.
  return testing::generate_tree_and_stand_in(work, spec_with("", text), spec_with(mark, text), true);
}

TEST(LoneReferenceAllOfBody, TheRecoveredMethodsAndTheirModulesAreTheDeparture) {
  testing::put_venv_on_path();
  testing::TempDir work;
  const std::filesystem::path spec = generate_both(work, kSpec);
  auto compared = testing::compare_with_stand_in(work, spec);
  ASSERT_TRUE(compared.ok());
  const std::set<std::string> files = testing::departed_files(*compared, "lone-reference-all-of-body");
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
  auto mismatched = testing::compare_with_stand_in(work, spec, edited.path());
  ASSERT_TRUE(mismatched.ok());
  EXPECT_EQ(testing::only_unexplained(*mismatched), "src/ledger/raw_client.py");
}

TEST(LoneReferenceAllOfBody, ATypesPackageOfTheBodyTypeAloneGoesWithIt) {
  testing::put_venv_on_path();
  testing::TempDir work;
  const std::filesystem::path spec = generate_both(work, kOnlyTypeSpec);
  auto compared = testing::compare_with_stand_in(work, spec);
  ASSERT_TRUE(compared.ok());
  const std::set<std::string> files = testing::departed_files(*compared, "lone-reference-all-of-body");
  EXPECT_TRUE(files.contains("src/t/types/__init__.py"));
  EXPECT_TRUE(files.contains("src/t/types/pet.py"));
}

TEST(LoneReferenceAllOfBody, ClosedEmptyAndUntypedArrayBodiesAreTheSameDeparture) {
  testing::put_venv_on_path();
  testing::TempDir work;
  const std::filesystem::path spec = generate_both(work, kShapesSpec, ", not: {}");
  auto compared = testing::compare_with_stand_in(work, spec);
  ASSERT_TRUE(compared.ok());
  const std::set<std::string> files = testing::departed_files(*compared, "lone-reference-all-of-body");
  EXPECT_TRUE(files.contains("src/clinic/visits/client.py"));
  EXPECT_TRUE(files.contains("src/clinic/visits/raw_client.py"));
  EXPECT_TRUE(files.contains("reference.md"));
}

}  // namespace
}  // namespace tolvane::compare
