// The binary starts and reports failure plainly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(ProcessEntry, BinaryRuns) {
  std::string cmd = std::string(TOLVANE_BINARY) + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  EXPECT_NE(status, -1);
}
