// Golden tests of the normalisation passes through dump-document: each document under golden/ (and the split
// document of the reference fixtures) is loaded and normalised, and its canonical dump, without the members
// that are null, false or empty in it, must equal the reviewed expected file beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document_refusals/document_value.h"
#include "json/json_writer.h"
#include "platform/process.h"

namespace tolvane::openapi {
namespace {

namespace fs = std::filesystem;

// Members whose dumped value says nothing (null, false, [] or {}) are dropped; objects that only become
// empty by that keep their place, so an empty schema still shows as {}.
json::Value compact(const json::Value& value) {
  if (value.is_array()) {
    json::Array items;
    for (const json::Value& item : value.as_array()) items.push_back(compact(item));
    return json::Value::array(std::move(items));
  }
  if (!value.is_object()) return value;
  json::Object members;
  for (const auto& [key, member] : value.as_object()) {
    const bool says_nothing = member.is_null() || (member.is_bool() && !member.as_bool()) ||
                              (member.is_array() && member.as_array().empty()) ||
                              (member.is_object() && member.as_object().empty());
    if (!says_nothing) members.insert_or_assign(key, compact(member));
  }
  return json::Value::object(std::move(members));
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> golden_documents() {
  const fs::path root(TOLVANE_SOURCE_DIR);
  std::vector<fs::path> documents = {root / "tests/refs/fixtures/split/root.yaml"};
  for (const fs::directory_entry& entry : fs::directory_iterator(root / "tests/openapi/passes/golden")) {
    if (entry.path().extension() == ".yaml") documents.push_back(entry.path());
  }
  std::sort(documents.begin(), documents.end());
  return documents;
}

TEST(PassGolden, NormalisedDocumentsMatchTheirReviewedDumps) {
  const fs::path program = fs::path(TOLVANE_BINARY).parent_path() / "dump-document";
  const bool update = std::getenv("TOLVANE_UPDATE_GOLDEN") != nullptr;
  for (const fs::path& document : golden_documents()) {
    const fs::path expected_path = fs::path(document).replace_extension(".expected.json");
    platform::RunResult run = platform::run_process({.argv = {program.string(), document.string()},
                                                     .working_directory = document.parent_path()});
    ASSERT_TRUE(run.ok()) << run.error().message();
    ASSERT_TRUE(run.output().status.success()) << document << ": " << run.output().stderr_bytes;
    cli::Result<json::Value, ReadError> dump = document_refusals::parse_document_value(run.output().stdout_bytes);
    ASSERT_TRUE(dump.ok()) << document;
    const std::string actual = json::write_pretty(compact(*dump)) + "\n";
    if (update) {
      std::ofstream(expected_path, std::ios::binary) << actual;
      continue;
    }
    EXPECT_EQ(actual, read_file(expected_path))
        << document << " differs from " << expected_path.filename()
        << ". After a deliberate change, write the expected files anew with `TOLVANE_UPDATE_GOLDEN=1 "
           "build/tolvane_tests --gtest_filter=PassGolden.*` and review every changed line before committing.";
  }
}

}  // namespace
}  // namespace tolvane::openapi
