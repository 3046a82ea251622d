// The real binary: exit statuses, the single error line, help and version, and the worker thread.
#include "cli/process_entry.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include "support/run_binary.h"

namespace tolvane::cli {
namespace {

using testing::run_tolvane;
using testing::StdoutMode;

// Checks the program from outside and its worker thread from inside. The Binary tests start the
// real executable through run_tolvane and look at its exit status and streams: 0 for success, 1
// for a command that fails, 2 for wrong usage. StdoutMode decides where descriptor 1 leads, which
// is how closed, broken and shared output are tried. The WorkerThread tests call
// run_on_worker_thread in the test process itself, where the lambda can inspect the thread it runs
// on.
TEST(Binary, VersionAndHelpGoToStandardOutput) {
  auto version = run_tolvane({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  // The version is written out here, so a new version number needs a change in this line too.
  EXPECT_EQ(version.out, "tolvane 0.0.117\n");
  EXPECT_EQ(version.err, "");

  auto help = run_tolvane({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_TRUE(help.out.starts_with("Ultra-fast OpenAPI-to-SDK code generator")) << help.out;
  EXPECT_EQ(help.err, "");

  auto generate_help = run_tolvane({"help", "generate"});
  EXPECT_EQ(generate_help.exit_status, 0);
  EXPECT_NE(generate_help.out.find("Usage: tolvane generate [OPTIONS] [GENERATOR]"), std::string::npos);
}

TEST(Binary, UsageErrorsExitWithTwo) {
  auto bogus = run_tolvane({"--bogus"});
  EXPECT_EQ(bogus.exit_status, 2);
  EXPECT_EQ(bogus.out, "");
  EXPECT_TRUE(bogus.err.starts_with("error: unexpected argument '--bogus' found\n")) << bogus.err;
}

TEST(Binary, CompareRefusesConfigOptions) {
  const std::string expected =
      "error: `compare` finds its configs from its PATHS; pass a config file as a PATH instead of "
      "--config/--no-config\n\nUsage: tolvane compare [OPTIONS] [PATHS]...\n\nFor more information, try "
      "'--help'.\n";
  // The options come after the command, before it and twice over; the message must be the same, so
  // neither position nor repetition may lead to another error.
  for (const auto& args : {std::vector<std::string>{"compare", "--no-config"},
                           std::vector<std::string>{"--config", "a.yml", "compare"},
                           std::vector<std::string>{"compare", "--config", "a.yml", "--config", "b.yml"}}) {
    auto run = run_tolvane(args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(run.out, "");
  }
}

TEST(Binary, FailingCommandPrintsOneErrorLine) {
  // run_tolvane passes on the directory and environment of the test, which can influence the error
  // that appears, so the checks cover its form and not its text.
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"generate", "python"},
                           std::vector<std::string>{"internal-strip", "missing.py"}}) {
    auto run = run_tolvane(args);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("tolvane: ")) << run.err;
    // The first newline is also the last character: exactly one line, properly ended.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

// Output a failing command printed before its error stays before the error line in a shared stream, and a
// failed write of that output adds no second line.
TEST(Binary, ErrorLineFollowsWhatTheCommandPrinted) {
  auto shared = run_tolvane({"--no-config", "config", "nope"}, StdoutMode::SharedWithStderr);
  EXPECT_EQ(shared.exit_status, 1);
  EXPECT_EQ(shared.err,
            "config files: none (built-in defaults)\n"
            "tolvane: unknown generator \"nope\"; available: python\n");

  // Here the "config files" line is lost in the pipe, and the unknown generator remains the
  // reported error instead of the failed write.
  auto broken = run_tolvane({"--no-config", "config", "nope"}, StdoutMode::BrokenPipe);
  EXPECT_EQ(broken.exit_status, 1);
  EXPECT_EQ(broken.err, "tolvane: unknown generator \"nope\"; available: python\n");
}

TEST(Binary, ClosedStandardOutputIsReopenedOnDevNull) {
  // If descriptor 1 stayed closed, the next file the program opened could receive that number and
  // with it the program's output.
  auto run = run_tolvane({"--version"}, StdoutMode::Closed);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
}

TEST(Binary, WritingToAClosedPipeFailsInsteadOfKillingTheProcess) {
  auto run = run_tolvane({"--help"}, StdoutMode::BrokenPipe);
  // Death by SIGPIPE would leave exit_status at -1; a 1 shows that the write returned an error
  // which the program then reported.
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err, "tolvane: could not write to standard output: Broken pipe (os error 32)\n");
}

TEST(WorkerThread, RunsNamedWithTheRequestedStack) {
  std::string name;
  std::size_t stack = 0;
  // The lambda fills `name` and `stack` by reference, so they may be read below only because the
  // thread has finished when its status comes back.
  WorkerRun run = run_on_worker_thread(kWorkerStackBytes, [&] {
    char buffer[32] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name = buffer;
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    return ExitStatus{7};
  });
  EXPECT_EQ(run.status, std::optional<ExitStatus>(7));
  EXPECT_EQ(name, "tolvane");
  // At least, not equal, since the system may round a stack size up.
  EXPECT_GE(stack, kWorkerStackBytes);
}

TEST(WorkerThread, StartFailureGivesTheAdvice) {
  // No system can map a stack of a pebibyte.
  const std::size_t huge = std::size_t{1} << 50;
  WorkerRun run = run_on_worker_thread(huge, [] { return ExitStatus{0}; });
  ASSERT_FALSE(run.status.has_value());
  // 2^50 bytes divided by 2^20 bytes per MiB gives 2^30, or 1073741824.
  EXPECT_TRUE(run.start_failure.starts_with("tolvane: could not start a thread with a 1073741824 MiB stack: "))
      << run.start_failure;
  EXPECT_NE(run.start_failure.find(" (os error "), std::string::npos) << run.start_failure;
  EXPECT_TRUE(run.start_failure.ends_with(
      "; free memory or raise the process's virtual memory limit, then retry"))
      << run.start_failure;
}

}  // namespace
}  // namespace tolvane::cli
