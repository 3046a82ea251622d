// Spreading tasks over threads: every index runs once, whatever the count and the share of each thread.
#include "platform/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

namespace tolvane::platform {
namespace {

TEST(ParallelFor, RunsEveryIndexOnce) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{5000}}) {
    std::vector<std::atomic<int>> runs(count);
    parallel_for(count, [&](std::size_t i) { runs[i]++; }, 16);
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "index " << i << " of " << count;
  }
}

}  // namespace
}  // namespace tolvane::platform
