// Work on a thread of its own: it runs beside the caller with the stack it asks for, its end is waited for, and
// what it throws reaches the caller at the wait.
#include "platform/work_beside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <thread>

namespace tolvane::platform {
namespace {

// Recurses `depth` frames of 4 KiB each; the sum of what the frames hold, so that none is optimised away.
std::size_t deep(std::size_t depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  return depth == 0 ? 0 : frame[0] + deep(depth - 1);
}

TEST(WorkBeside, RunsBesideTheCallerAndIsDoneOnceWaitedFor) {
  std::atomic<bool> caller_went_on{false};
  std::thread::id ran_on;
  bool done = false;
  WorkBeside beside(
      [&] {
        ran_on = std::this_thread::get_id();
        // Ends only once the caller has gone on with its own work.
        while (!caller_went_on.load()) std::this_thread::yield();
        done = true;
      },
      std::size_t{1} << 20);
  caller_went_on = true;
  beside.wait();
  EXPECT_TRUE(done);
  EXPECT_NE(ran_on, std::this_thread::get_id());
  beside.wait();  // nothing more to wait for
}

TEST(WorkBeside, GetsTheStackItAsksFor) {
  // 16 MiB of frames: past the default stack of a thread.
  const std::size_t frames = 4096;
  std::size_t sum = 1;
  WorkBeside beside([&] { sum = deep(frames); }, std::size_t{64} << 20);
  beside.wait();
  EXPECT_NE(sum, 1u);
}

TEST(WorkBeside, WhatTheWorkThrowsReachesTheWait) {
  WorkBeside beside([] { throw std::runtime_error("failed beside"); }, std::size_t{1} << 20);
  EXPECT_THROW(beside.wait(), std::runtime_error);
  EXPECT_NO_THROW(beside.wait());
}

TEST(WorkBeside, EndingWaitsForTheWork) {
  std::atomic<bool> done{false};
  {
    const WorkBeside beside(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          done = true;
        },
        std::size_t{1} << 20);
  }
  EXPECT_TRUE(done.load());
}

}  // namespace
}  // namespace tolvane::platform
