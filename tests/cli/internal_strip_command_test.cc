// The internal-strip command prints the normalised file exactly, or fails without output.
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tolvane::cli {
namespace {

using tolvane::testing::BinaryRun;
using tolvane::testing::run_tolvane_in;
using tolvane::testing::TempDir;

// Runs `internal-strip` in a temporary directory and compares both streams exactly: normalised
// text alone on success, one error line and status 1 on failure.
TEST(InternalStripCommand, PrintsTheNormalisedText) {
  TempDir dir;
  dir.write("m.py", "x = 1  # one\n# gone\ns = '#kept'   ");
  const BinaryRun run = run_tolvane_in(dir.path(), {"internal-strip", "m.py"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  // The spaces before a comment go with it, a comment line leaves an empty line, a # inside a
  // string stays, and no final newline is added.
  EXPECT_EQ(run.out, "x = 1\n\ns = '#kept'");
  EXPECT_EQ(run.err, "");
}

TEST(InternalStripCommand, UnreadableFiles) {
  TempDir dir;
  const BinaryRun missing = run_tolvane_in(dir.path(), {"internal-strip", "nope.py"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "tolvane: could not read nope.py: No such file or directory (os error 2)\n");

  // \xE9 followed by a quote is not valid UTF-8, so this file exists but fails on its content.
  dir.write("latin1.py", "s = 'caf\xE9'\n");
  const BinaryRun latin1 = run_tolvane_in(dir.path(), {"internal-strip", "latin1.py"});
  EXPECT_EQ(latin1.exit_status, 1);
  EXPECT_EQ(latin1.out, "");
  EXPECT_EQ(latin1.err, "tolvane: could not read latin1.py: stream did not contain valid UTF-8\n");
}

}  // namespace
}  // namespace tolvane::cli
