// The dump-document test-support program: the canonical dump of a document, or the error text and status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/golden.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tolvane {
namespace {

using testing::TempDir;

// Runs the built dump-document program as a child process and checks its exit status and what it
// writes to its two output streams. Documents come from a checked-in fixture or from temporary
// files. Successful dumps are compared with expected text; failures must give status 1 with an
// exact message, and wrong usage status 2.
platform::ProcessOutput dump_document(std::vector<std::string> args) {
  args.insert(args.begin(), testing::support_program("dump-document"));
  platform::RunResult result = platform::run_process(platform::Command{.argv = std::move(args)});
  EXPECT_TRUE(result.ok());
  // The output is read only from a run that succeeded in starting; otherwise an empty record lets
  // the caller's checks continue after the recorded failure.
  return result.ok() ? result.output() : platform::ProcessOutput{};
}

TEST(DumpDocument, RawDumpIsTheReviewedCanonicalDump) {
  const std::string dir = std::string(TOLVANE_SOURCE_DIR) + "/tests/openapi/fixtures/model/";
  const platform::ProcessOutput output = dump_document({"--raw", dir + "document.yaml"});
  EXPECT_TRUE(output.status.success());
  // The loader records the date-like scalars it scanned (none here); the reader alone leaves them unset.
  std::string expected_text = testing::read_file(dir + "document.dump.json");
  const std::string unset = "\"date_scalars\": null";
  // Must be fatal: replacing at npos would throw std::out_of_range.
  ASSERT_NE(expected_text.find(unset), std::string::npos);
  expected_text.replace(expected_text.find(unset), unset.size(), "\"date_scalars\": []");
  EXPECT_EQ(output.stdout_bytes, expected_text);
  EXPECT_EQ(output.stderr_bytes, "");
}

TEST(DumpDocument, RawDumpKeepsDateScalars) {
  TempDir dir;
  const std::filesystem::path spec = dir.write("api.yaml", "openapi: 3.0.0\ninfo: {title: Pets}\nx-d: 2024-01-15\n");
  const platform::ProcessOutput raw = dump_document({"--raw", spec.string()});
  EXPECT_TRUE(raw.status.success());
  EXPECT_TRUE(raw.stdout_bytes.starts_with("{\n  \"openapi\": \"3.0.0\",\n")) << raw.stdout_bytes;
  // The brace at the start of its line closes the whole dump, so this also pins `date_scalars` as
  // the last field.
  EXPECT_NE(raw.stdout_bytes.find("\"date_scalars\": [\n    \"2024-01-15\"\n  ]\n}\n"), std::string::npos)
      << raw.stdout_bytes;
}

TEST(DumpDocument, ErrorsAndUsage) {
  TempDir dir;
  // The content is fine YAML; the .txt extension alone causes the error.
  const std::filesystem::path bad = dir.write("api.txt", "openapi: 3.0.0\n");
  const platform::ProcessOutput failed = dump_document({bad.string()});
  EXPECT_EQ(failed.status.code(), 1);
  EXPECT_EQ(failed.stderr_bytes,
            "unsupported spec extension for " + bad.string() + ": expected .yml, .yaml, or .json\n");
  EXPECT_EQ(failed.stdout_bytes, "");

  const std::filesystem::path unreadable = dir.write("api.yaml", "openapi: 3.1.0\ninfo: [a]\n");
  const platform::ProcessOutput parse = dump_document({"--raw", unreadable.string()});
  EXPECT_EQ(parse.status.code(), 1);
  EXPECT_EQ(parse.stderr_bytes, "could not parse OpenAPI document " + unreadable.string() +
                                    ": expected mapping start at line 2 column 7\n");

  // A dump that cannot be written is a failure.
  const std::filesystem::path fine = dir.write("fine.yaml", "openapi: 3.0.0\ninfo: {title: t}\n");
  const std::filesystem::path program = std::filesystem::path(TOLVANE_BINARY).parent_path() / "dump-document";
  // The shell receives both paths as `$0` and `$1`, so they need no quoting inside the script.
  // `exec` makes the status the program's own, and writes to /dev/full fail with ENOSPC.
  platform::RunResult full = platform::run_process(platform::Command{
      .argv = {"/bin/sh", "-c", "exec \"$0\" --raw \"$1\" >/dev/full", program.string(), fine.string()}});
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(full.output().status.code(), 1);
  EXPECT_EQ(full.output().stderr_bytes,
            "dump-document: could not write to standard output: No space left on device (os error 28)\n");

  EXPECT_EQ(dump_document({}).status.code(), 2);
  // This file gave status 1 above, so 2 shows that the repeated flag is what gets reported.
  EXPECT_EQ(dump_document({"--raw", "--raw", unreadable.string()}).status.code(), 2);
}

}  // namespace
}  // namespace tolvane
