// Clearing a previous output tree by layout, and writing the generated files, in temporary directories.
#include "pipeline/output_tree.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/temp_dir.h"

namespace tolvane::pipeline {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Every file, directory and link below the root, "/"-separated, directories ending in "/".
std::set<std::string> tree(const fs::path& root) {
  // A sorted set makes comparisons independent of the order in which the file system lists
  // entries.
  std::set<std::string> entries;
  std::error_code code;
  // The error_code overloads turn a failure into the end iterator instead of an exception, so a
  // missing root gives an empty set. Links to directories are not descended into by default.
  for (auto it = fs::recursive_directory_iterator(root, code); it != fs::recursive_directory_iterator();
       it.increment(code)) {
    std::string relative = fs::relative(it->path(), root).generic_string();
    // is_directory() follows links, so the second test is what keeps a link to a directory from
    // being marked like a real one.
    if (it->is_directory() && !it->is_symlink()) relative += "/";
    entries.insert(relative);
  }
  return entries;
}

// Success gives the empty string, so a test expecting an error text fails on an unexpected success
// with one plain comparison.
std::string message(const base::Status& status) { return status.ok() ? "" : base::error_message(status.error()); }

// Root writes past permission bits through CAP_DAC_OVERRIDE. While one of these lives, the calling thread runs
// without it in its effective set, so that permission bits bind root as they bind any other owner; the
// permitted set keeps it, and the destructor restores it. A process without the capability is unchanged.
class PermissionBitsBindRoot {
 public:
  PermissionBitsBindRoot() {
    // If the sets cannot be read there is nothing valid to restore: lowered_ stays false and the
    // destructor does nothing.
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    // The macros pick the word and the bit: CAP_DAC_OVERRIDE is 1, so this clears mask 2 in
    // lowered[0]. The change is made on a copy, since saved_ must keep the original for the
    // destructor.
    lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    // Success of the call is what is recorded, so this is also true where the capability was not
    // in the set to begin with.
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionBitsBindRoot() {
    // Raising the effective bit again is allowed because the permitted set still holds it. The
    // call acts on the calling thread, so the object has to be destroyed on the thread that made
    // it.
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  // A copy would restore the capability in its own destructor while the first object still counts
  // on its absence.
  PermissionBitsBindRoot(const PermissionBitsBindRoot&) = delete;
  PermissionBitsBindRoot& operator=(const PermissionBitsBindRoot&) = delete;

  bool lowered() const { return lowered_; }

 private:
  // Process id 0 means the calling thread.
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the interface passes 64 capability bits as two 32-bit halves, so the kernel fills
  // two elements; a single one would be overrun.
  __user_cap_data_struct saved_[2] = {};
  bool lowered_ = false;
};

TEST(ClearFlatOutput, WithTheMarkerOnlyDotEntriesOtherThanVornStay) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  dir.write("out/.vorn/metadata.json", "{}");
  dir.write("out/.git/config", "x");
  dir.write("out/.gitignore", "x");
  dir.write("out/old_module.py", "x");
  dir.write("out/types/pet.py", "x");
  ASSERT_TRUE(pipeline::clear_flat_output(out, {}).ok());
  EXPECT_EQ(tree(out), (std::set<std::string>{".git/", ".git/config", ".gitignore"}));
}

TEST(ClearFlatOutput, WithoutARegularMarkerNothingIsRemoved) {
  for (const bool marker_is_directory : {false, true}) {
    TempDir dir;
    const fs::path out = dir.path() / "out";
    dir.write("out/old_module.py", "x");
    // Writing a file below metadata.json makes metadata.json itself a directory, which must not
    // count as the marker.
    if (marker_is_directory) dir.write("out/.vorn/metadata.json/inner", "x");
    const std::set<std::string> before = tree(out);
    ASSERT_TRUE(pipeline::clear_flat_output(out, {}).ok());
    EXPECT_EQ(tree(out), before);
  }
  TempDir dir;
  EXPECT_TRUE(pipeline::clear_flat_output(dir.path() / "missing", {}).ok());
}

TEST(ClearFlatOutput, LinksAreRemovedAsLinksAndTheirTargetsStay) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  dir.write("out/.vorn/metadata.json", "{}");
  dir.write("elsewhere/keep.txt", "x");
  fs::create_directory_symlink(dir.path() / "elsewhere", out / "linked_dir");
  fs::create_symlink(dir.path() / "elsewhere/keep.txt", out / "linked_file");
  // A check that follows links would see nothing here, so the clearing has to look at the link
  // itself to remove it.
  fs::create_symlink(dir.path() / "nowhere", out / "dangling");
  ASSERT_TRUE(pipeline::clear_flat_output(out, {}).ok());
  EXPECT_TRUE(tree(out).empty());
  // Had the clearing gone through linked_dir, this file would be gone.
  EXPECT_EQ(dir.read("elsewhere/keep.txt"), "x");
}

TEST(ClearFlatOutput, TheDocumentAndTheConfigurationInUseStay) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  dir.write("out/.vorn/metadata.json", "{}");
  const fs::path spec = dir.write("out/specs/api.yaml", "openapi: 3.0.0\n");
  const fs::path config = dir.write("out/tolvane.yml", "layout: flat\n");
  dir.write("out/linked/real.yaml", "x");
  fs::create_symlink(out / "linked/real.yaml", dir.path() / "via-link.yaml");
  dir.write("out/client.py", "x");
  // The spec given relative to the working directory, and a second file given through a link outside.
  const fs::path cwd = fs::current_path();
  // The working directory belongs to the whole process. The status is therefore stored and
  // asserted only after it is set back, because a failing ASSERT returns from the test at once.
  fs::current_path(dir.path());
  base::Status status = pipeline::clear_flat_output("out", {"out/specs/../specs/api.yaml", config, dir.path() / "via-link.yaml"});
  fs::current_path(cwd);
  ASSERT_TRUE(status.ok()) << message(status);
  // The directories leading to a kept file stay with it, while client.py and the marker's
  // directory go.
  EXPECT_EQ(tree(out), (std::set<std::string>{"specs/", "specs/api.yaml", "tolvane.yml", "linked/",
                                              "linked/real.yaml"}));
  EXPECT_TRUE(fs::exists(spec));
}

TEST(OutputDirectory, ALinkIsRefusedAndItsTargetUntouched) {
  TempDir dir;
  dir.write("real/.vorn/metadata.json", "{}");
  dir.write("real/src/pkg/client.py", "x");
  const fs::path link = dir.path() / "out";
  fs::create_directory_symlink(dir.path() / "real", link);
  const std::set<std::string> before = tree(dir.path() / "real");
  // With a trailing slash the system resolves the link before looking at it, so both spellings are
  // needed to show that the refusal does not depend on how the path is written.
  for (const fs::path& output : {link, fs::path(link.string() + "/")}) {
    base::Status flat = pipeline::clear_flat_output(output, {});
    EXPECT_EQ(message(flat), "could not write " + output.string() +
                                 ": the output directory is a symbolic link; give the directory it points to instead");
    EXPECT_FALSE(pipeline::clear_package_dir(output, "pkg").ok());
    EXPECT_FALSE(pipeline::write_generated_files(output, {{"a.py", "x"}}).ok());
  }
  EXPECT_EQ(tree(dir.path() / "real"), before);
}

TEST(ClearPackageDir, RemovesOnlyThePackageDirectory) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  dir.write("out/README.md", "x");
  dir.write("out/src/pkg/core/http.py", "x");
  dir.write("out/src/other/x.py", "x");
  ASSERT_TRUE(pipeline::clear_package_dir(out, "pkg").ok());
  EXPECT_EQ(tree(out), (std::set<std::string>{"README.md", "src/", "src/other/", "src/other/x.py"}));
  // Absent on a first run.
  EXPECT_TRUE(pipeline::clear_package_dir(out, "pkg").ok());
  EXPECT_TRUE(pipeline::clear_package_dir(dir.path() / "missing", "pkg").ok());
  // Below a regular file there is no package directory either: clearing passes, writing names the failure.
  const fs::path file = dir.write("file", "x");
  // Here the output path itself is a regular file, and in the next case its src is.
  EXPECT_TRUE(pipeline::clear_package_dir(file, "pkg").ok());
  dir.write("plain/src", "x");
  EXPECT_TRUE(pipeline::clear_package_dir(dir.path() / "plain", "pkg").ok());
}

TEST(ClearPackageDir, TheDocumentAndTheConfigurationInsideThePackageStay) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  dir.write("out/src/pkg/api/openapi.yaml", "openapi: 3.0.0\n");
  dir.write("out/src/pkg/tolvane.yml", "x");
  dir.write("out/src/pkg/client.py", "x");
  dir.write("out/src/pkg/types/pet.py", "x");
  ASSERT_TRUE(pipeline::clear_package_dir(out, "pkg", {out / "src/pkg/api/openapi.yaml", out / "src/pkg/tolvane.yml"})
                  .ok());
  EXPECT_EQ(tree(out), (std::set<std::string>{"src/", "src/pkg/", "src/pkg/api/", "src/pkg/api/openapi.yaml",
                                              "src/pkg/tolvane.yml"}));
  // A kept file elsewhere leaves the whole package directory to be removed.
  dir.write("out/src/pkg/client.py", "x");
  // Only the list of the current call counts: openapi.yaml and tolvane.yml, spared above, are not
  // in it and go with the rest.
  ASSERT_TRUE(pipeline::clear_package_dir(out, "pkg", {dir.path() / "elsewhere.yaml"}).ok());
  EXPECT_EQ(tree(out), (std::set<std::string>{"src/"}));
}

TEST(ClearPackageDir, RefusesALinkedSrcAndNamesThatAreNoPlainDirectory) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  dir.write("elsewhere/pkg/x.py", "x");
  fs::create_directories(out);
  fs::create_directory_symlink(dir.path() / "elsewhere", out / "src");
  EXPECT_FALSE(pipeline::clear_package_dir(out, "pkg").ok());
  EXPECT_EQ(dir.read("elsewhere/pkg/x.py"), "x");
  // Joined to src, "" and "." would mean src itself, ".." the whole output directory, and "a/b"
  // something deeper. This root has no linked src, so the name alone causes the refusal.
  for (const char* name : {"", ".", "..", "a/b"}) EXPECT_FALSE(pipeline::clear_package_dir(dir.path(), name).ok()) << name;
}

TEST(WriteGeneratedFiles, CreatesParentsAndALaterFileOfTheSamePathWins) {
  TempDir dir;
  const fs::path out = dir.path() / "new/out";
  ASSERT_TRUE(pipeline::write_generated_files(out, {{"src/pkg/a.py", "one"}, {"README.md", "r"}, {"src/pkg/a.py", "two"}})
                  .ok());
  EXPECT_EQ(dir.read("new/out/src/pkg/a.py"), "two");
  EXPECT_EQ(dir.read("new/out/README.md"), "r");
  // An existing file is replaced whole.
  ASSERT_TRUE(pipeline::write_generated_files(out, {{"README.md", ""}}).ok());
  // Opening without truncation would leave the earlier "r" here.
  EXPECT_EQ(dir.read("new/out/README.md"), "");
}

// The system would take a path only up to a NUL byte: an output directory such as "out\0x" would be "out".
TEST(OutputDirectory, ANulByteIsRefused) {
  TempDir dir;
  // The explicit length 5 keeps the NUL and the x; built from the literal alone, the string would
  // stop at "out".
  const fs::path output = dir.path() / std::string("out\0x", 5);
  EXPECT_EQ(message(pipeline::check_output_directory(output)),
            "could not write " + output.string() + ": file name contained an unexpected NUL byte");
  EXPECT_FALSE(pipeline::write_generated_files(output, {{"a.py", "x"}}).ok());
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(WriteGeneratedFiles, PathsThatLeaveTheOutputDirectoryAreRefusedBeforeAnythingIsWritten) {
  for (const char* bad : {"../escape.py", "/tmp/abs.py", "a/../../escape.py", "", "a/.."}) {
    TempDir dir;
    // The good file comes first, so a writer that checked each path only on reaching it would
    // already have created out/ok.py.
    base::Status status = pipeline::write_generated_files(dir.path() / "out", {{"ok.py", "x"}, {bad, "x"}});
    ASSERT_FALSE(status.ok()) << bad;
    EXPECT_TRUE(message(status).ends_with(
        ": the generated path is absolute or climbs out of the output directory with \"..\""))
        << message(status);
    EXPECT_FALSE(fs::exists(dir.path() / "out")) << bad;
  }
  EXPECT_FALSE(pipeline::check_generated_paths({{std::string("a\0b", 3), "x"}}).ok());
  // Two dots climb only as a whole path component; "..b" and "c..py" are ordinary names.
  EXPECT_TRUE(pipeline::check_generated_paths({{"a/..b/c..py", "x"}, {"./x.py", "x"}}).ok());
}

TEST(WriteGeneratedFiles, FailuresNameThePathThatFailed) {
  TempDir dir;
  const fs::path file = dir.write("out", "a regular file");
  base::Status parent = pipeline::write_generated_files(file, {{"src/pkg/a.py", "x"}});
  // The path named is the parent directory, since creating it fails before a.py is opened.
  EXPECT_EQ(message(parent), "could not write " + (file / "src/pkg").string() + ": Not a directory (os error 20)");
}

TEST(WriteGeneratedFiles, AFifoAtAGeneratedPathFailsInsteadOfBlocking) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  ASSERT_EQ(::mkfifo((out / "README.md").c_str(), 0600), 0);
  ::alarm(20);  // an open that blocks ends the test binary instead of hanging the run
  base::Status status = pipeline::write_generated_files(out, {{"README.md", "r"}});
  ::alarm(0);
  // This is the error Linux gives for a non-blocking, write-only open of a FIFO that has no
  // reader.
  EXPECT_EQ(message(status),
            "could not write " + (out / "README.md").string() + ": No such device or address (os error 6)");
}

TEST(WriteGeneratedFiles, AnUnwritableDirectoryFailsOnTheFirstFile) {
  TempDir dir;
  const fs::path locked = dir.path() / "locked";
  fs::create_directory(locked);
  ::chmod(locked.c_str(), 0555);
  // The lambda limits the guard's life to the write, so the capability is back before the mode is
  // reset and the results are checked.
  const base::Status denied = [&] {
    PermissionBitsBindRoot bind;
    // Only root needs the capability lowered; other users are bound by mode 0555 already.
    if (::geteuid() == 0) {
      EXPECT_TRUE(bind.lowered());
    }
    return pipeline::write_generated_files(locked, {{"a.py", "x"}, {"b.py", "x"}});
  }();
  ::chmod(locked.c_str(), 0755);
  // Both files would fail in this directory, so naming a.py shows that writing stops at the first
  // failure.
  EXPECT_EQ(message(denied), "could not write " + (locked / "a.py").string() + ": Permission denied (os error 13)");
  EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace
}  // namespace tolvane::pipeline
