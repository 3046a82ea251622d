// The file creation mask is read as the system has it, and left as it was.
#include "platform/file_creation_mask.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tolvane::platform {
namespace {

TEST(FileCreationMask, ReadsTheMaskAndLeavesIt) {
  const mode_t before = ::umask(027);
  EXPECT_EQ(file_creation_mask(), 027u);
  EXPECT_EQ(::umask(before), 027u);
}

}  // namespace
}  // namespace tolvane::platform
