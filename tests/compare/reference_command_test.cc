// Running the reference command: its environment, outcome texts, bounded waiting, and the reference root.
#include "compare/reference_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"

namespace tolvane::compare {
namespace {

// Runs real shell commands through the reference runner and pins what the helpers report for each
// result: success, outcome word and failure reason. The local wrapper gives each command one
// environment variable and a 20 second limit unless a test passes its own. Two tests also measure
// elapsed time, since their commands would otherwise last a minute. The last test runs no command:
// it changes a scratch directory step by step and resolves the reference root after each change.
ReferenceRun run(const std::string& command, std::chrono::seconds timeout = std::chrono::seconds(20)) {
  return run_reference_command(command, std::filesystem::temp_directory_path(), {{"TOLVANE_REFERENCE_X", "v w"}},
                               timeout);
}

TEST(ReferenceEnv, ThirteenVariablesInOrder) {
  // Only the audiences are set, so the values for strictness, extra fields, enum type, retries and
  // layout come from the defaults of the settings type. Changing one of those defaults changes
  // this expectation.
  settings::ResolvedSettings settings;
  settings.audiences = {"public", "beta"};
  const EnvPairs env = reference_env({"/tmp/out", "python", "/w/tolvane.yml", "/w/spec.yml", "pets", "pets-sdk",
                                      "PetsApi", settings});
  const EnvPairs expected = {
      {"TOLVANE_REFERENCE_OUTPUT", "/tmp/out"},         {"TOLVANE_REFERENCE_GENERATOR", "python"},
      {"TOLVANE_REFERENCE_CONFIG_FILE", "/w/tolvane.yml"}, {"TOLVANE_REFERENCE_SPEC", "/w/spec.yml"},
      {"TOLVANE_REFERENCE_PACKAGE_NAME", "pets"},       {"TOLVANE_REFERENCE_PROJECT_NAME", "pets-sdk"},
      {"TOLVANE_REFERENCE_CLIENT_CLASS_NAME", "PetsApi"}, {"TOLVANE_REFERENCE_AUDIENCES", "public,beta"},
      {"TOLVANE_REFERENCE_AUDIENCE_STRICT", "false"},   {"TOLVANE_REFERENCE_EXTRA_FIELDS", "allow"},
      {"TOLVANE_REFERENCE_ENUM_TYPE", "python-enums"},  {"TOLVANE_REFERENCE_DEFAULT_MAX_RETRIES", "2"},
      {"TOLVANE_REFERENCE_LAYOUT", "packaged"},
  };
  EXPECT_EQ(env, expected);
}

TEST(RunReferenceCommand, OutcomesAndReasons) {
  ReferenceRun ok = run("test \"$TOLVANE_REFERENCE_X\" = 'v w' && read -r line; test -z \"$line\"");
  EXPECT_TRUE(reference_succeeded(ok));
  EXPECT_EQ(reference_outcome_word(ok), "exit 0");

  ReferenceRun noisy = run("for i in $(seq 1 30); do echo \"err $i\" >&2; done; exit 2");
  EXPECT_EQ(reference_outcome_word(noisy), "exit 2");
  // Of the 30 lines on standard error, the reason keeps the last 20, here `err 11` to `err 30`,
  // joined without a closing line feed.
  std::string tail;
  for (int i = 11; i <= 30; ++i) tail += (i > 11 ? "\n" : "") + std::string("err ") + std::to_string(i);
  EXPECT_EQ(reference_failure_reason(noisy), "the reference command exited with status 2:\n" + tail);

  EXPECT_EQ(reference_failure_reason(run("exit 1")), "the reference command exited with status 1 and printed nothing");
  // Standard error holding only blanks counts as empty, so the reason falls back to standard
  // output, with its final line feed trimmed.
  EXPECT_EQ(reference_failure_reason(run("echo out; echo '  ' >&2; exit 1")),
            "the reference command exited with status 1:\nout");

  // `$$` is the shell's own process id, so the shell itself dies by the signal and leaves no exit
  // status to report.
  ReferenceRun killed = run("kill -9 $$");
  EXPECT_EQ(reference_outcome_word(killed), "ended without an exit status");
  EXPECT_EQ(reference_failure_reason(killed), "the reference command was terminated by a signal and printed nothing");

  // The command is harmless; it is the absent working directory that prevents the start. Only the
  // beginning of the reason is compared, as the rest carries the cause.
  ReferenceRun nowhere = run_reference_command("true", "/nonexistent/dir", {});
  EXPECT_EQ(reference_outcome_word(nowhere), "could not start");
  EXPECT_TRUE(reference_failure_reason(nowhere).starts_with(
      "the reference command could not be started:\ncould not run `sh`: "));
}

// A command that leaves a background job holding its output pipes does not keep the comparison waiting.
TEST(RunReferenceCommand, BackgroundJobsHoldingThePipesDoNotHang) {
  testing::TempDir scratch;
  const auto start = std::chrono::steady_clock::now();
  // The background `sleep` inherits both output pipes, so reading until end of file would take the
  // full 60 seconds. `$!` saves its process id for the check below.
  ReferenceRun detached = run("sleep 60 & echo $! > '" + (scratch.path() / "pid").string() + "'; echo done");
  const auto taken = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(reference_succeeded(detached));
  EXPECT_EQ(detached.stdout_text, "done\n");
  EXPECT_LT(taken, std::chrono::seconds(10));
  // The background job was stopped with the command's process group: gone, or a zombie awaiting its reaper.
  const std::string pid = scratch.read("pid").substr(0, scratch.read("pid").find('\n'));
  ASSERT_FALSE(pid.empty());
  // A killed process does not vanish at once, so its state is polled up to 100 times, 20 ms apart,
  // about two seconds in all.
  bool stopped = false;
  for (int tries = 0; tries < 100 && !stopped; ++tries) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    // Three observations count as stopped: the entry no longer opens, it opens but the process is
    // gone before the read, or the state after the parenthesised name is `Z`.
    stopped = !stat || !std::getline(stat, line) || line.find(") Z") != std::string::npos;
    if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(stopped) << pid;
}

// A command that runs past its time is stopped, with a reason that says so.
TEST(RunReferenceCommand, TimeoutStopsTheCommand) {
  const auto start = std::chrono::steady_clock::now();
  // The `echo` comes before the sleep so that the test can show that output printed before the
  // timeout still reaches the reason.
  ReferenceRun slow = run("echo starting; sleep 60", std::chrono::seconds(1));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(reference_succeeded(slow));
  EXPECT_EQ(reference_outcome_word(slow), "timed out after 1s");
  EXPECT_EQ(reference_failure_reason(slow),
            "the reference command did not finish within 1 seconds and was stopped:\nstarting");
}

TEST(ResolveReferenceRoot, Table) {
  testing::TempDir out;
  // Resolves afresh on each call, because the directory changes between the checks; each step
  // builds on the entries left by the earlier ones.
  auto root = [&] { return resolve_reference_root(out.path()); };
  EXPECT_EQ(root().error().message, "the reference command exited 0 but left $TOLVANE_REFERENCE_OUTPUT empty");
  std::filesystem::create_directory(out.path() / "out");
  EXPECT_EQ(root().error().message,
            "the reference command exited 0 but its single subdirectory `out` of $TOLVANE_REFERENCE_OUTPUT is empty");
  out.write("out/README.md", "r");
  EXPECT_EQ(*root(), out.path() / "out");
  // The new directory is empty, yet it counts: with `out` there are now two candidates and no file
  // to decide between them.
  std::filesystem::create_directory(out.path() / "other");
  EXPECT_EQ(root().error().message,
            "the reference is ambiguous: $TOLVANE_REFERENCE_OUTPUT holds 2 directories and no file; write the "
            "reference SDK into it directly or into exactly one subdirectory");
  // One file at the top level settles the question: the output directory itself is the root,
  // however many directories lie beside the file.
  out.write("top.md", "t");
  EXPECT_EQ(*root(), out.path());

  testing::TempDir linked;
  // The link leads to the filled `out`, so following it would give `link` as the root. A link is
  // not taken as the single subdirectory, and the directory holding it is the root.
  std::filesystem::create_directory_symlink(out.path() / "out", linked.path() / "link");
  EXPECT_EQ(*resolve_reference_root(linked.path()), linked.path());
  EXPECT_TRUE(resolve_reference_root(linked.path() / "missing").error().message.starts_with(
      "could not read $TOLVANE_REFERENCE_OUTPUT: "));
}

}  // namespace
}  // namespace tolvane::compare
