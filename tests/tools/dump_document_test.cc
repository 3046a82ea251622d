// The dump-document program: prints the canonical dump of a YAML document, or the reading error.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/process.h"

namespace tolvane {
namespace {

std::string dump_document_program() {
  std::string binary = TOLVANE_BINARY;
  return binary.substr(0, binary.rfind('/') + 1) + "dump-document";
}

platform::ProcessOutput run_dump(const std::string& path) {
  platform::RunResult result = platform::run_process(platform::Command{.argv = {dump_document_program(), path}});
  EXPECT_TRUE(result.ok());
  return result.ok() ? result.output() : platform::ProcessOutput{};
}

TEST(DumpDocumentProgram, PrintsTheCanonicalDump) {
  const std::string dir = std::string(TOLVANE_SOURCE_DIR) + "/tests/openapi/fixtures/model/";
  platform::ProcessOutput output = run_dump(dir + "document.yaml");
  EXPECT_TRUE(output.status.success());
  std::ifstream expected_file(dir + "document.dump.json", std::ios::binary);
  std::ostringstream expected;
  expected << expected_file.rdbuf();
  EXPECT_EQ(output.stdout_bytes, expected.str());
}

TEST(DumpDocumentProgram, ReportsAReadingErrorWithItsPosition) {
  const std::string path = ::testing::TempDir() + "dump_document_bad.yaml";
  std::ofstream(path) << "openapi: 3.1.0\ninfo: [a]\n";
  platform::ProcessOutput output = run_dump(path);
  EXPECT_EQ(output.status.code(), 1);
  EXPECT_EQ(output.stdout_bytes, "");
  EXPECT_EQ(output.stderr_bytes, "dump-document: " + path + ": expected mapping start at line 2 column 7\n");
}

}  // namespace
}  // namespace tolvane
