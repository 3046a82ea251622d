// Whole-file reads of input documents: regular files only, up to a size limit.
#include "base/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/text_file.h"
#include "settings/config_files.h"
#include "support/temp_dir.h"

namespace tolvane::base {
namespace {

using testing::TempDir;

std::string failure(const Result<std::string, IoError>& read) { return read.ok() ? "" : read.error().display(); }

TEST(ReadRegularFile, ReadsFilesAndLinksToThem) {
  TempDir dir;
  const std::filesystem::path file = dir.write("a.yaml", std::string("a\0b", 3));
  std::filesystem::create_symlink(file, dir.path() / "link.yaml");
  EXPECT_EQ(*read_regular_file(file), std::string("a\0b", 3));
  EXPECT_EQ(*read_regular_file(dir.path() / "link.yaml"), std::string("a\0b", 3));
}

TEST(ReadRegularFile, RefusesWhatIsNoRegularFileOrTooLarge) {
  TempDir dir;
  EXPECT_EQ(failure(read_regular_file(dir.path() / "missing")), "No such file or directory (os error 2)");
  EXPECT_EQ(failure(read_regular_file(dir.path())), "Is a directory (os error 21)");
  // A FIFO without a writer would block a plain read forever.
  const std::filesystem::path fifo = dir.path() / "fifo.yaml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(failure(read_regular_file(fifo)), "not a regular file");
  EXPECT_EQ(failure(read_regular_file("/dev/zero")), "not a regular file");
  // A NUL byte would cut the name short, and another file would be read.
  dir.write("a", "a\n");
  EXPECT_EQ(failure(read_regular_file(dir.path() / std::string("a\0b.yaml", 8))),
            "file name contained an unexpected NUL byte");
  const std::filesystem::path big = dir.write("big.yaml", std::string(2 << 20, 'x'));
  EXPECT_EQ(failure(read_regular_file(big, 1 << 20)), "the file is larger than 1 MiB");
  EXPECT_TRUE(read_regular_file(big, 2 << 20).ok());
}

// Configuration files and the file of internal-strip are read as text; a FIFO or a device named there must
// be refused at once, not block on the open or read without end.
TEST(ReadTextFile, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  const std::filesystem::path fifo = dir.path() / "tolvane.yml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::alarm(20);  // a read that blocks ends the test binary instead of hanging the run
  EXPECT_EQ(failure(read_text_file(fifo)), "not a regular file");
  EXPECT_EQ(failure(read_text_file("/dev/zero")), "not a regular file");
  const Result<settings::FileConfig> config = settings::read_config_file(fifo, settings::ConfigText::kQuoted);
  ::alarm(0);
  ASSERT_FALSE(config.ok());
  EXPECT_EQ(error_message(config.error()), "could not read config " + fifo.string() + ": not a regular file");
  EXPECT_EQ(*read_text_file(dir.write("m.py", "x = 1\n")), "x = 1\n");
}

}  // namespace
}  // namespace tolvane::base
