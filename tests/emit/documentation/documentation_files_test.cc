// README.md and reference.md of whole documents, loaded and lowered as a generation does: a small document compared
// with reviewed expected files, and every Python code block of the corpus documents parsing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emit/clients/client_tree.h"
#include "emit/documentation/markdown_code_blocks.h"
#include "emit/documentation/readme_document.h"
#include "emit/documentation/reference_document.h"
#include "emit/emission_plan.h"
#include "emit/templating/template_environment.h"
#include "ir/api/lowering.h"
#include "openapi/load/load_document.h"
#include "support/corpus.h"
#include "support/expected_file.h"
#include "support/golden.h"
#include "support/venv.h"

namespace tolvane::emit::documentation {
namespace {

namespace fs = std::filesystem;

// Loads an OpenAPI document from disk, lowers it and renders its README and reference texts in
// memory. Both tests get their texts through documentation_of: one compares a small fixture
// document with expected files, the other asks only that the Python blocks of the corpus documents
// parse. Parsing runs the Python of the project's venv, so those checks are skipped without it.
struct DocumentationFiles {
  // Empty when write_readme fails or yields no file, which a plain string could not tell apart
  // from an empty README.
  std::optional<std::string> readme;
  std::string reference;
};

// Each step needs the value of the one before. The function returns a value, so gtest's ASSERT
// macros cannot be used here: a failed load or option step is recorded with EXPECT and ends in an
// early return of empty texts.
DocumentationFiles documentation_of(const fs::path& spec) {
  base::Result<openapi::OpenApi> document = openapi::load_document(spec);
  EXPECT_TRUE(document.ok()) << (document.ok() ? std::string() : base::error_message(document.error()));
  if (!document.ok()) return {};
  const base::Result<ir::LoweringOptions> options =
      ir::build_lowering_options({.spec = spec}, document.value().info.title);
  EXPECT_TRUE(options.ok());
  if (!options.ok()) return {};
  const ir::LoweredApi api = ir::lower_document(document.value(), options.value());
  DocumentationFiles files;
  auto readme = write_readme(templating::build_template_environment(), api);
  EXPECT_TRUE(readme.ok());
  if (readme.ok() && readme.value()) files.readme = readme.value()->contents;
  auto reference = write_reference(templating::build_template_environment(), api, clients::reference_order(api),
                                   plan_emission(api).type_namespaces);
  EXPECT_TRUE(reference.ok()) << (reference.ok() ? std::string() : base::error_message(reference.error()));
  if (reference.ok()) files.reference = reference.value().contents;
  return files;
}

void expect_file(const std::string& contents, const std::string& relative) {
  testing::expect_expected_file(contents, relative);
}

TEST(DocumentationFiles, SmallDocument) {
  const std::string root = "tests/emit/fixtures/documentation/petshop/";
  const DocumentationFiles files = documentation_of(fs::path(TOLVANE_SOURCE_DIR) / root / "openapi.yaml");
  ASSERT_TRUE(files.readme.has_value());
  expect_file(*files.readme, root + "README.md");
  expect_file(files.reference, root + "reference.md");
  // The skip stands after the comparisons, so the expected files are checked even where there is
  // no venv.
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  EXPECT_EQ(testing_support::unparsable_code_blocks(*files.readme), "");
  EXPECT_EQ(testing_support::unparsable_code_blocks(files.reference), "");
}

TEST(DocumentationFiles, CorpusCodeBlocksParse) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  const fs::path corpus = testing::corpus_dir();
  for (const char* name : {"petstore.yaml", "petstore-expanded.yaml", "api-with-examples.yaml",
                           "callback-example.yaml", "link-example.yaml", "twilio_messaging_v1.json"}) {
    const DocumentationFiles files = documentation_of(corpus / name);
    if (files.readme) {
      EXPECT_EQ(testing_support::unparsable_code_blocks(*files.readme), "") << name << " README.md";
    }
    // Without a documented endpoint the reference is this bare heading. unparsable_code_blocks
    // reports a text that has no Python block as a failure, so such a reference is not passed to
    // it.
    if (files.reference != "# Reference\n") {
      EXPECT_EQ(testing_support::unparsable_code_blocks(files.reference), "") << name << " reference.md";
    }
  }
}

}  // namespace
}  // namespace tolvane::emit::documentation
