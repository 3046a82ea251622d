// Golden documents of the normalisation passes: each fixture folder holds a small document and the compact
// canonical dump that dump-document prints after loading it (expected.json), or the error it prints
// (expected.err, with the fixture folder written as "{dir}").
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/run_binary.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using testing::first_difference;
using testing::read_file;

testing::BinaryRun dump_document(const fs::path& spec) {
  return testing::run_program({testing::support_program("dump-document"), "--compact", spec.string()});
}

// The error text without the tool's own notes, with the fixture folder replaced by "{dir}".
std::string error_text(const std::string& err, const std::string& dir) {
  std::istringstream lines(err);
  std::string line, text;
  while (std::getline(lines, line)) {
    if (line.starts_with("dump-document: ")) continue;
    for (std::size_t at = line.find(dir); at != std::string::npos; at = line.find(dir)) {
      line.replace(at, dir.size(), "{dir}");
    }
    text += line + "\n";
  }
  return text;
}

std::vector<fs::path> fixtures() {
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(TOLVANE_SOURCE_DIR) / "tests/openapi/passes/fixtures")) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

fs::path spec_of(const fs::path& folder) {
  for (const char* name : {"openapi.yaml", "openapi.json"}) {
    if (fs::exists(folder / name)) return folder / name;
  }
  return {};
}

TEST(PassGoldens, EveryFixtureLoadsToItsReviewedDump) {
  const std::vector<fs::path> folders = fixtures();
  ASSERT_FALSE(folders.empty());
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder.filename().string());
    const fs::path spec = spec_of(folder);
    ASSERT_FALSE(spec.empty()) << "no openapi.yaml or openapi.json";
    const testing::BinaryRun run = dump_document(spec);
    const std::string hint = " (after a deliberate change run scripts/update_pass_goldens.sh and review every "
                             "changed line before committing it)";
    if (fs::exists(folder / "expected.err")) {
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(first_difference(error_text(run.err, folder.string()), read_file(folder / "expected.err")), "")
          << hint;
    } else {
      EXPECT_EQ(run.exit_status, 0) << run.err;
      EXPECT_EQ(first_difference(run.out, read_file(folder / "expected.json")), "") << hint;
    }
  }
}

}  // namespace
}  // namespace tolvane
