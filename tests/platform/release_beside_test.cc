// Letting go of values on a thread of its own: each is gone once waited for (or once the releaser ends), and not
// on the caller's thread.
#include "platform/release_beside.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tolvane::platform {
namespace {

// Notes, when it goes, which thread let go of it.
struct Noted {
  Noted(std::mutex* guard_, std::vector<std::thread::id>* gone_) : guard(guard_), gone(gone_) {}
  Noted(const Noted&) = delete;
  Noted& operator=(const Noted&) = delete;
  std::mutex* guard;
  std::vector<std::thread::id>* gone;
  ~Noted() {
    const std::lock_guard<std::mutex> lock(*guard);
    gone->push_back(std::this_thread::get_id());
  }
};

TEST(ReleaseBeside, EachValueIsGoneOnceWaitedForAndWentBesideTheCaller) {
  std::mutex guard;
  std::vector<std::thread::id> gone;
  ReleaseBeside released(std::size_t{1} << 20);
  auto first = std::make_shared<Noted>(&guard, &gone);
  released.release(std::move(first));
  // A second hand-over waits for the first rather than losing its thread.
  released.release(std::make_shared<Noted>(&guard, &gone));
  released.wait();
  ASSERT_EQ(gone.size(), 2u);
  for (const std::thread::id id : gone) EXPECT_NE(id, std::this_thread::get_id());
  released.wait();  // nothing more to wait for
  EXPECT_EQ(gone.size(), 2u);
}

TEST(ReleaseBeside, EndingWaitsForWhatWasHandedOver) {
  std::mutex guard;
  std::vector<std::thread::id> gone;
  {
    ReleaseBeside released(std::size_t{1} << 20);
    released.release(std::make_shared<Noted>(&guard, &gone));
  }
  EXPECT_EQ(gone.size(), 1u);
}

}  // namespace
}  // namespace tolvane::platform
