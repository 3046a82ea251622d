// The init command: the starter file, refusing to overwrite, and writes that never leave a damaged file.
#include "cli/init_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <sstream>

#include "settings/config_reader.h"
#include "settings/settings_dump.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tolvane::cli {
namespace {

using tolvane::testing::BinaryRun;
using tolvane::testing::run_tolvane_in;
using tolvane::testing::TempDir;

std::string golden() { return testing::source_file("tests/cli/golden/starter_tolvane.yml"); }

std::size_t entries_in(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(InitCommand, WritesTheStarterFileOnce) {
  TempDir dir;
  const BinaryRun first = run_tolvane_in(dir.path(), {"init"});
  EXPECT_EQ(first.exit_status, 0) << first.err;
  EXPECT_EQ(first.out, "");
  EXPECT_EQ(first.err, "wrote tolvane.yml\n");
  EXPECT_EQ(dir.read("tolvane.yml"), golden());

  dir.write("tolvane.yml", "mine\n");
  const BinaryRun again = run_tolvane_in(dir.path(), {"--no-config", "init"});
  EXPECT_EQ(again.exit_status, 1);
  EXPECT_EQ(again.err, "tolvane: tolvane.yml already exists; pass --force to overwrite\n");
  EXPECT_EQ(dir.read("tolvane.yml"), "mine\n");

  ::chmod((dir.path() / "tolvane.yml").c_str(), 0640);
  const BinaryRun forced = run_tolvane_in(dir.path(), {"init", "--force"});
  EXPECT_EQ(forced.exit_status, 0) << forced.err;
  EXPECT_EQ(dir.read("tolvane.yml"), golden());
  struct stat info {};
  ASSERT_EQ(::stat((dir.path() / "tolvane.yml").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(entries_in(dir.path()), 1u);  // no temporary file left behind
}

TEST(InitCommand, WriteFailures) {
  TempDir dir;
  const BinaryRun no_parent = run_tolvane_in(dir.path(), {"init", "--output", "missing/tolvane.yml"});
  EXPECT_EQ(no_parent.exit_status, 1);
  EXPECT_EQ(no_parent.err, "tolvane: could not write missing/tolvane.yml: No such file or directory (os error 2)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));

  std::filesystem::create_directory(dir.path() / "taken");
  dir.write("taken/inside.txt", "keep\n");
  const BinaryRun exists = run_tolvane_in(dir.path(), {"init", "--output", "taken"});
  EXPECT_EQ(exists.err, "tolvane: taken already exists; pass --force to overwrite\n");
  const BinaryRun forced = run_tolvane_in(dir.path(), {"init", "--output", "taken", "--force"});
  EXPECT_EQ(forced.exit_status, 1);
  EXPECT_EQ(forced.err, "tolvane: could not write taken: Is a directory (os error 21)\n");
  EXPECT_EQ(dir.read("taken/inside.txt"), "keep\n");
  EXPECT_EQ(entries_in(dir.path()), 1u);  // no temporary file left behind
}

// A link at the target is never written through nor replaced, dangling or not: the file it names, anywhere, is
// never created or changed. Without --force it is there, as a file would be.
TEST(InitCommand, NeverWritesThroughALinkNorReplacesIt) {
  TempDir dir;
  dir.write("real.yml", "old\n");
  std::filesystem::create_directory(dir.path() / "repo");
  for (const char* to : {"../real.yml", "../created-by-init.yml"}) {
    std::filesystem::remove(dir.path() / "repo/tolvane.yml");
    std::filesystem::create_symlink(to, dir.path() / "repo/tolvane.yml");
    const BinaryRun plain = run_tolvane_in(dir.path() / "repo", {"--no-config", "init"});
    EXPECT_EQ(plain.err, "tolvane: tolvane.yml already exists; pass --force to overwrite\n") << to;
    const BinaryRun forced = run_tolvane_in(dir.path() / "repo", {"--no-config", "init", "--force"});
    EXPECT_EQ(forced.exit_status, 1) << to;
    EXPECT_EQ(forced.err, "tolvane: could not write tolvane.yml: it is a symbolic link, and init never writes through "
                          "one nor replaces it; remove the link, or give --output the file it points to\n")
        << to;
    EXPECT_EQ(std::filesystem::read_symlink(dir.path() / "repo/tolvane.yml"), to);
    EXPECT_EQ(entries_in(dir.path() / "repo"), 1u);
  }
  EXPECT_EQ(dir.read("real.yml"), "old\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "created-by-init.yml"));
  // The file it points to, named directly, is written.
  const BinaryRun direct = run_tolvane_in(dir.path(), {"init", "--output", "real.yml", "--force"});
  EXPECT_EQ(direct.exit_status, 0) << direct.err;
  EXPECT_EQ(dir.read("real.yml"), golden());
}

// A loop of symbolic links exists, though it leads nowhere: without --force it is left alone.
TEST(InitCommand, SymbolicLinkLoopIsNotReplacedWithoutForce) {
  TempDir dir;
  std::filesystem::create_symlink("loop.yml", dir.path() / "loop.yml");
  const BinaryRun run = run_tolvane_in(dir.path(), {"--no-config", "init", "--output", "loop.yml"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err, "tolvane: loop.yml already exists; pass --force to overwrite\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "loop.yml"));
}

// A special file named as the target stays what it is: a device takes the text, a FIFO without a reader
// fails at once instead of blocking, and neither is replaced by a regular file.
TEST(InitCommand, SpecialTargetsAreWrittenInPlace) {
  TempDir dir;
  struct stat info {};
  const std::filesystem::path fifo = dir.path() / "fifo.yml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const BinaryRun piped = run_tolvane_in(dir.path(), {"init", "--output", "fifo.yml", "--force"});
  EXPECT_EQ(piped.exit_status, 1);
  EXPECT_EQ(piped.err, "tolvane: could not write fifo.yml: No such device or address (os error 6)\n");
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(entries_in(dir.path()), 1u);

  // A null device of our own (the system's is never put at risk); making one needs privileges.
  const std::filesystem::path null_device = dir.path() / "null";
  if (::mknod(null_device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device";
  const BinaryRun device = run_tolvane_in(dir.path(), {"init", "--output", "null", "--force"});
  EXPECT_EQ(device.exit_status, 0) << device.err;
  EXPECT_EQ(device.err, "wrote null\n");
  ASSERT_EQ(::lstat(null_device.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  // Through a link too, as /dev/stdout is one.
  std::filesystem::create_symlink("null", dir.path() / "stdout");
  const BinaryRun linked = run_tolvane_in(dir.path(), {"init", "--output", "stdout", "--force"});
  EXPECT_EQ(linked.exit_status, 0) << linked.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "stdout"));
  ASSERT_EQ(::lstat(null_device.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(InitCommand, StarterFileReadsBack) {
  yaml::Result<settings::FileConfig> config = settings::parse_config_text(starter_config_text());
  ASSERT_TRUE(config.ok()) << config.error().message;
  EXPECT_EQ(settings::testing::dump(config.value()), "spec=path:./openapi.yml python{type=python output=path:./sdk/python}");
}

}  // namespace
}  // namespace tolvane::cli
