// Telling mount points apart: found below a directory from the mount table, and never crossed by a tree's removal.
#include "platform/mount_point.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/remove_tree.h"

namespace tolvane::platform {
namespace {

namespace fs = std::filesystem;

bool open_is_mount_root(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool root = is_mount_root(fd);
  ::close(fd);
  return root;
}

// In a child of its own mount namespace (as root): a file system mounted at a name with a space, below a tree
// that is then removed. The exit status says what went wrong; 77 when mounting is not possible here.
int removal_beside_a_mount(const fs::path& scratch) {
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  const fs::path tree = scratch / "tree";
  const fs::path volume = tree / "with space" / "vol";
  fs::create_directories(volume);
  std::ofstream(tree / "with space" / "other.py") << "x = 1\n";
  if (::mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=1m") != 0) return 77;
  std::ofstream(volume / "data.txt") << "keep\n";
  if (mount_points_below(tree) != std::vector<fs::path>{volume}) return 1;
  if (mount_points_below(tree / "with space") != std::vector<fs::path>{volume}) return 2;
  if (!mount_points_below(volume).empty() || !open_is_mount_root(volume) || open_is_mount_root(tree)) return 3;
  remove_tree(tree);
  if (!fs::exists(volume / "data.txt") || fs::exists(tree / "with space" / "other.py")) return 4;
  // At the tree's own root too.
  remove_tree(volume);
  if (!fs::exists(volume / "data.txt")) return 5;
  ::umount(volume.c_str());
  return 0;
}

TEST(MountPoints, AreFoundBelowADirectoryAndNeverCrossedByARemoval) {
  std::string pattern = (fs::temp_directory_path() / "tolvane-mount-point-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path scratch = pattern;
  EXPECT_TRUE(mount_points_below(scratch).empty());
  EXPECT_TRUE(mount_points_below(scratch / "missing").empty());
  const std::vector<fs::path> below_root = mount_points_below("/");
  EXPECT_NE(std::find(below_root.begin(), below_root.end(), fs::path("/proc")), below_root.end());
  EXPECT_TRUE(open_is_mount_root("/proc"));
  EXPECT_FALSE(open_is_mount_root(scratch));

  if (::geteuid() != 0) {
    fs::remove_all(scratch);
    GTEST_SKIP() << "mounting needs root";
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(removal_beside_a_mount(scratch));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  fs::remove_all(scratch);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a file system here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tolvane::platform
