// Emission jobs started in any order give their files in the jobs' order, and the first job in that order to fail
// or throw decides the outcome, whichever job ran first.
#include "emit/ordered_jobs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane::emit {
namespace {

// Builds a job that succeeds and appends one file whose contents are made from its path, so "a.py"
// gives "text of a.py". The path is captured by value because the job runs after this function has
// returned.
EmissionJob writes(std::string path) {
  return [path](std::vector<base::GeneratedFile>& out) -> base::Status {
    out.push_back({path, "text of " + path});
    return {};
  };
}

EmissionJob fails(std::string file) {
  // The error carries the job's own file name, which lets a test tell which of several failures
  // came back.
  return [file](std::vector<base::GeneratedFile>&) -> base::Status { return base::errors::Render{file, "broken"}; };
}

// The exception leaves the job itself, so no Status exists for this outcome and the caller has to
// catch it.
EmissionJob throws() {
  return [](std::vector<base::GeneratedFile>&) -> base::Status { throw std::runtime_error("thrown"); };
}

// The last job first, the first job last.
std::vector<std::size_t> backwards(std::size_t count) {
  std::vector<std::size_t> order;
  // Counting from count down to 1 and storing i - 1 keeps the unsigned index from wrapping below
  // zero. A count of 3 gives 2, 1, 0, and a count of 0 gives an empty order.
  for (std::size_t i = count; i > 0; --i) order.push_back(i - 1);
  return order;
}

std::vector<std::string> paths_of(const std::vector<base::GeneratedFile>& files) {
  std::vector<std::string> paths;
  for (const base::GeneratedFile& file : files) paths.push_back(file.path);
  return paths;
}

TEST(RunInOrder, FilesFollowTheJobsNotTheStartOrder) {
  const std::vector<EmissionJob> jobs = {writes("a.py"), writes("b.py"),
                                         [](std::vector<base::GeneratedFile>& out) -> base::Status {
                                           // One job may append several files. They have to stay
                                           // together and in their own order, between b.py and
                                           // e.py.
                                           out.push_back({"c.py", ""});
                                           out.push_back({"d.py", ""});
                                           return {};
                                         },
                                         writes("e.py")};
  // The vector is not empty at the start, so the expected list also shows that the run appends and
  // keeps what was there.
  std::vector<base::GeneratedFile> files = {{"first.py", ""}};
  ASSERT_TRUE(run_in_order(jobs, backwards(jobs.size()), files).ok());
  EXPECT_EQ(paths_of(files), (std::vector<std::string>{"first.py", "a.py", "b.py", "c.py", "d.py", "e.py"}));
  EXPECT_EQ(files[1].contents, "text of a.py");
}

TEST(RunInOrder, TheFirstFailingJobInJobOrderDecides) {
  struct Case {
    const char* name;
    std::vector<EmissionJob> jobs;
    std::string failed_file;  // empty when the run throws
  };
  // In the last row the job at index 2 fails first, then the one at index 1 throws; index 1 is
  // lower, so the exception wins.
  const std::vector<Case> cases = {
      {"an earlier failure over a later one", {writes("a.py"), fails("b.py"), fails("c.py")}, "b.py"},
      {"an earlier failure over a later throw", {fails("a.py"), writes("b.py"), throws()}, "a.py"},
      {"an earlier throw over a later failure", {writes("a.py"), throws(), fails("c.py")}, ""},
  };
  for (const Case& c : cases) {
    // Started backwards, the later failures happen first.
    std::vector<base::GeneratedFile> files;
    if (c.failed_file.empty()) {
      EXPECT_THROW((void)run_in_order(c.jobs, backwards(c.jobs.size()), files), std::runtime_error) << c.name;
      continue;
    }
    const base::Status status = run_in_order(c.jobs, backwards(c.jobs.size()), files);
    ASSERT_FALSE(status.ok()) << c.name;
    // get_if gives a null pointer when the error is of another kind, so the pointer is asserted
    // before its file is read.
    const auto* render = status.error().get_if<base::errors::Render>();
    ASSERT_NE(render, nullptr) << c.name;
    EXPECT_EQ(render->file, c.failed_file) << c.name;
  }
}

}  // namespace
}  // namespace tolvane::emit
