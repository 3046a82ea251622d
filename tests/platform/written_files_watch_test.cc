// Reports of files closed after writing: only those written once watched, each in its directory, and waits that
// end at a stop.
#include "platform/written_files_watch.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace tolvane::platform {
namespace {

namespace fs = std::filesystem;

TEST(WrittenFilesWatch, ReportsFilesWrittenOnceWatchedUntilStopped) {
  std::string pattern = (fs::temp_directory_path() / "tolvane-watch-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path scratch = pattern;
  fs::create_directories(scratch / "a");
  fs::create_directories(scratch / "b");
  std::ofstream(scratch / "a" / "before.py") << "x = 1\n";
  {
    WrittenFilesWatch watch({scratch / "a", scratch / "b"});
    ASSERT_TRUE(watch.watching());
    std::ofstream(scratch / "b" / "1.py") << "x = 1\n";
    std::ofstream(scratch / "a" / "2.py") << "x = 2\n";
    std::ifstream(scratch / "a" / "before.py").get();  // read, not written: no report
    std::set<std::pair<std::size_t, std::string>> reported;
    while (reported.size() < 2) {
      for (const WrittenFilesWatch::Written& written : watch.next()) reported.emplace(written.directory, written.name);
    }
    EXPECT_EQ(reported, (std::set<std::pair<std::size_t, std::string>>{{0, "2.py"}, {1, "1.py"}}));

    // A stop ends a wait under way and every later one, until resumed; what came meanwhile is kept.
    std::thread waiting([&] { EXPECT_TRUE(watch.next().empty()); });
    watch.stop();
    waiting.join();
    std::ofstream(scratch / "a" / "3.py") << "x = 3\n";
    EXPECT_TRUE(watch.next().empty());
    watch.resume();
    const std::vector<WrittenFilesWatch::Written> later = watch.next();
    ASSERT_EQ(later.size(), 1U);
    EXPECT_EQ(later[0].name, "3.py");
  }
  EXPECT_FALSE(WrittenFilesWatch({scratch / "missing"}).watching());
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace tolvane::platform
