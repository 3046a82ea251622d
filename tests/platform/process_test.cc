// The child-process runner: start failures, exit statuses, pipes that never block, environment and limits.
#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os_error.h"

namespace tolvane::platform {
namespace {

namespace fs = std::filesystem;

// Runs real children through run_process and compares the status, captured bytes and flags that
// come back with what small shell scripts or system tools must produce. Each fixture test gets a
// fresh temporary directory for its scripts, removed afterwards. run_ok is the path for commands
// that should start: it records a failure and returns an empty output otherwise, so the test goes
// on. Tests of start failures call run_process directly. Several tests change state of the whole
// test process, such as its environment, signal settings and descriptors, and put it back before
// they end.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tolvane-process-XXXXXX").string();
    // mkdtemp writes the chosen name over the X letters, so it needs the string's own mutable
    // buffer. A fatal failure here makes GoogleTest skip the test body.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of the teardown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Writes an executable shell script and returns its absolute path.
  std::string script(const std::string& name, const std::string& body, fs::perms perms = fs::perms::owner_all) {
    fs::path path = dir_ / name;
    // The name may hold a directory, as in "bin/plain".
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement. That matters because Linux refuses
    // to execute a file still open for writing (ETXTBSY). A second call with the same name
    // replaces the script.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, perms);
    return path.string();
  }

  static ProcessOutput run_ok(const Command& command) {
    RunResult result = run_process(command);
    if (!result.ok()) {
      ADD_FAILURE() << "could not run " << command.argv[0] << ": " << result.error().message();
      return {};
    }
    return std::move(result).output();
  }

  // No child of this process is left unreaped.
  static void expect_no_children() {
    // Cleared so that an ECHILD left by an earlier call cannot pass the check. waitpid gives 0 for
    // a child still running and a pid for one it reaps here, so only -1 with ECHILD means there
    // are none.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }

  fs::path dir_;
};

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

// Every byte value, in an order that is not a simple cycle.
std::string noisy_bytes(std::size_t n) {
  std::string bytes(n, '\0');
  std::uint32_t state = 12345;
  for (char& b : bytes) {
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every run. The byte
    // comes from bits 16 to 23 because the low bits of such a generator repeat quickly: the lowest
    // byte has a period of 256. The first byte is 0xDC.
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 16);
  }
  return bytes;
}

TEST(ExitStatusText, DescribesExitsAndSignals) {
  struct Case {
    int wait_status;
    const char* text;
  };
  // Raw wait statuses as Linux packs them: the exit code in the second byte, the signal in the low
  // seven bits, and 0x80 for a core dump. So 3 << 8 is exit code 3, and SIGSEGV | 0x80 is signal
  // 11 with a core. The real-time signal is shown by number alone.
  const Case cases[] = {
      {0, "exit status: 0"},
      {3 << 8, "exit status: 3"},
      {255 << 8, "exit status: 255"},
      {SIGTERM, "signal: 15 (SIGTERM)"},
      {SIGKILL, "signal: 9 (SIGKILL)"},
      {SIGSEGV | 0x80, "signal: 11 (SIGSEGV) (core dumped)"},
      {SIGPIPE, "signal: 13 (SIGPIPE)"},
      {SIGIO, "signal: 29 (SIGIO)"},
      {SIGRTMIN, "signal: 34"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExitStatus::from_wait_status(c.wait_status).describe(), c.text) << c.wait_status;
  }
  // code() and signal() exclude each other: an exit has no signal, and a killed child has no code,
  // not even 0.
  ExitStatus exited = ExitStatus::from_wait_status(3 << 8);
  EXPECT_FALSE(exited.success());
  EXPECT_EQ(exited.code(), 3);
  EXPECT_EQ(exited.signal(), std::nullopt);
  ExitStatus killed = ExitStatus::from_wait_status(SIGKILL);
  EXPECT_FALSE(killed.success());
  EXPECT_EQ(killed.code(), std::nullopt);
  EXPECT_EQ(killed.signal(), SIGKILL);
  EXPECT_TRUE(ExitStatus::from_wait_status(0).success());
}

TEST(OsErrorText, AppendsTheNumber) {
  // The wording is the C library's untranslated text, and 2 and 13 are the Linux numbers.
  EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(os_error_text(EACCES), "Permission denied (os error 13)");
}

TEST_F(ProcessTest, ReportsHowTheChildEnded) {
  struct Case {
    const char* body;
    ExitStatus status;
  };
  // $$ is the shell's own pid, so the last two scripts end themselves by a signal. The false says
  // that no core was dumped.
  const Case cases[] = {
      {"exit 0", ExitStatus::exited(0)},
      {"echo out; echo err >&2; exit 3", ExitStatus::exited(3)},
      {"kill -TERM $$", ExitStatus::signaled(SIGTERM, false)},
      {"kill -KILL $$", ExitStatus::signaled(SIGKILL, false)},
  };
  for (const Case& c : cases) {
    ProcessOutput out = run_ok({.argv = {script("s", c.body)}});
    EXPECT_EQ(out.status, c.status) << c.body << " gave " << out.status.describe();
  }
  ProcessOutput out = run_ok({.argv = {script("s", "echo out; echo err >&2; exit 3")}});
  EXPECT_EQ(out.stdout_bytes, "out\n");
  EXPECT_EQ(out.stderr_bytes, "err\n");
  expect_no_children();
}

TEST_F(ProcessTest, TellsAMissingProgramFromOtherStartFailures) {
  // Without an execute bit even root gets EACCES, so this file is found on the PATH but cannot
  // start.
  std::string plain = script("bin/plain", "exit 0", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(dir_ / "empty");
  struct Case {
    const char* what;
    Command command;
    ProcessErrorKind kind;
    int errnum;
  };
  // The errno alone does not tell the kinds apart: a missing program and a missing working
  // directory both give ENOENT, but only the first is ProgramNotFound. The explicit length 4 keeps
  // the NUL inside the argument, which a C string would cut to "-c". A variable name with "="
  // would be read back as A with the value "B=1".
  const Case cases[] = {
      {"unknown name", {.argv = {"tolvane-no-such-program"}}, ProcessErrorKind::ProgramNotFound, ENOENT},
      {"missing path", {.argv = {(dir_ / "nothing").string()}}, ProcessErrorKind::ProgramNotFound, ENOENT},
      {"empty name", {.argv = {""}}, ProcessErrorKind::ProgramNotFound, ENOENT},
      // sh is on the process's PATH, but the child's PATH decides.
      {"child PATH",
       {.argv = {"sh", "-c", "exit 0"}, .env_changes = {{"PATH", (dir_ / "empty").string()}}},
       ProcessErrorKind::ProgramNotFound,
       ENOENT},
      {"not executable",
       {.argv = {"plain"}, .env_changes = {{"PATH", (dir_ / "bin").string()}}},
       ProcessErrorKind::StartFailed,
       EACCES},
      {"missing working directory",
       {.argv = {"sh", "-c", "exit 0"}, .working_directory = dir_ / "gone"},
       ProcessErrorKind::StartFailed,
       ENOENT},
      {"NUL in an argument", {.argv = {"sh", std::string("-c\0x", 4)}}, ProcessErrorKind::StartFailed, EINVAL},
      {"bad variable name", {.argv = {"sh"}, .env_changes = {{"A=B", "1"}}}, ProcessErrorKind::StartFailed, EINVAL},
  };
  for (const Case& c : cases) {
    RunResult result = run_process(c.command);
    // Fatal, because the next lines read error(), which a successful result does not have.
    ASSERT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.error().kind, c.kind) << c.what;
    EXPECT_EQ(result.error().errnum, c.errnum) << c.what;
  }
  EXPECT_EQ(run_process({.argv = {"tolvane-no-such-program"}}).error().message(),
            "No such file or directory (os error 2)");
  expect_no_children();
}

TEST_F(ProcessTest, LooksUpTheProgramOnTheChildPath) {
  script("bin/greet", "echo hello \"$1\"");
  // The first entry does not exist, so the search has to go on to the second.
  std::string path = "/nonexistent:" + (dir_ / "bin").string();
  ProcessOutput out = run_ok({.argv = {"greet", "you"}, .env_changes = {{"PATH", path}}});
  EXPECT_EQ(out.stdout_bytes, "hello you\n");
  // The new PATH must be applied after the environment is cleared, or greet would not be found.
  out = run_ok({.argv = {"greet", "again"}, .clear_environment = true, .env_changes = {{"PATH", path}}});
  EXPECT_EQ(out.stdout_bytes, "hello again\n");
}

TEST_F(ProcessTest, RunsInTheWorkingDirectory) {
  fs::create_directories(dir_ / "work");
  // pwd -P prints the path with symbolic links resolved, so the expected path is made canonical
  // too; the temporary directory may be reached through a link.
  ProcessOutput out = run_ok({.argv = {"pwd", "-P"}, .working_directory = dir_ / "work"});
  EXPECT_EQ(out.stdout_bytes, fs::canonical(dir_ / "work").string() + "\n");
}

TEST_F(ProcessTest, AppliesEnvironmentChanges) {
  ASSERT_EQ(::setenv("TOLVANE_TEST_KEEP", "kept", 1), 0);
  ASSERT_EQ(::setenv("TOLVANE_TEST_DROP", "dropped", 1), 0);
  ASSERT_EQ(::setenv("TOLVANE_TEST_SET", "old", 1), 0);
  // The order of env's output is not fixed, hence the sort; the prefix leaves out whatever else
  // the test process inherited.
  std::string show = script("show", "env | grep '^TOLVANE_TEST_' | sort");
  // A change without a value removes the variable, while an empty text sets it to empty. When a
  // name comes twice, the later change wins. KEEP is not mentioned and so passes through.
  ProcessOutput out = run_ok({.argv = {show},
                              .env_changes = {{"TOLVANE_TEST_DROP", std::nullopt},
                                              {"TOLVANE_TEST_SET", "new"},
                                              {"TOLVANE_TEST_EMPTY", ""},
                                              {"TOLVANE_TEST_LATER", "first"},
                                              {"TOLVANE_TEST_LATER", "second"}}});
  EXPECT_EQ(out.stdout_bytes,
            "TOLVANE_TEST_EMPTY=\nTOLVANE_TEST_KEEP=kept\nTOLVANE_TEST_LATER=second\nTOLVANE_TEST_SET=new\n");
  // Run by absolute path, as no PATH is left, and without a script, since a shell may add
  // variables of its own to the output.
  out = run_ok({.argv = {"/usr/bin/env"}, .clear_environment = true, .env_changes = {{"ONLY", "1"}}});
  EXPECT_EQ(out.stdout_bytes, "ONLY=1\n");
  ::unsetenv("TOLVANE_TEST_KEEP");
  ::unsetenv("TOLVANE_TEST_DROP");
  ::unsetenv("TOLVANE_TEST_SET");
}

TEST_F(ProcessTest, FeedsStandardInput) {
  struct Case {
    std::optional<std::string> input;
    std::string echoed;
  };
  // No input and empty input look the same to cat: end of file at once. The length 8 keeps the NUL
  // and the four bytes after it.
  const Case cases[] = {
      {std::nullopt, ""},
      {"", ""},
      {"hello\n", "hello\n"},
      {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
  };
  for (const Case& c : cases) {
    ProcessOutput out = run_ok({.argv = {"cat"}, .stdin_bytes = c.input});
    EXPECT_EQ(out.stdout_bytes, c.echoed);
    EXPECT_EQ(out.stdin_errno, 0);
    EXPECT_TRUE(out.status.success());
  }
}

// The child fills both output pipes before it reads any input, while the input is far larger than
// a pipe holds: a runner that writes all input first, or reads one stream to its end first, hangs.
TEST_F(ProcessTest, ServicesAllThreePipesTogether) {
  constexpr std::size_t kMiB = 1 << 20;
  std::string chatty = script("chatty",
                              "head -c 3145728 /dev/zero | tr '\\0' e >&2\n"
                              "head -c 3145728 /dev/zero | tr '\\0' o\n"
                              "cat\n"
                              "head -c 1048576 /dev/zero | tr '\\0' E >&2\n");
  // The odd 123 bytes keep the size off any round buffer boundary, and the varied bytes would show
  // a lost, repeated or swapped block that a constant fill would hide.
  std::string input = noisy_bytes(6 * kMiB + 123);
  ProcessOutput out = run_ok({.argv = {chatty}, .stdin_bytes = input});
  EXPECT_TRUE(out.status.success()) << out.status.describe();
  EXPECT_EQ(out.stdin_errno, 0);
  ASSERT_EQ(out.stdout_bytes.size(), 3 * kMiB + input.size());
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(out.stdout_bytes.substr(0, 3 * kMiB) == repeated('o', 3 * kMiB));
  EXPECT_TRUE(out.stdout_bytes.substr(3 * kMiB) == input);
  EXPECT_TRUE(out.stderr_bytes == repeated('e', 3 * kMiB) + repeated('E', kMiB));
}

TEST_F(ProcessTest, ChildThatStopsReadingInputStillRunsToItsEnd) {
  // This test process keeps the default SIGPIPE action: a broken pipe must not end it.
  std::string quitter = script("quitter", "echo bye; exit 4");
  // At 1 MiB the input is larger than a default pipe holds, so the writer must meet the closed
  // end. A short input could fit in the pipe and give no error.
  ProcessOutput out = run_ok({.argv = {quitter}, .stdin_bytes = repeated('x', 1 << 20)});
  // The broken pipe is reported beside the result: the run still counts as ok and keeps the
  // child's own exit code and output.
  EXPECT_EQ(out.stdin_errno, EPIPE);
  EXPECT_EQ(out.status, ExitStatus::exited(4));
  EXPECT_EQ(out.stdout_bytes, "bye\n");
  // A SIGPIPE that was only blocked during the write would stay pending and could strike once
  // unblocked, so none may be left behind.
  sigset_t pending;
  sigemptyset(&pending);
  ASSERT_EQ(sigpending(&pending), 0);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST_F(ProcessTest, StopsAtTheStdoutLimit) {
  // yes never ends by itself, so the run returns only because the child is killed at the limit.
  ProcessOutput out = run_ok({.argv = {"yes"}, .stdout_limit = 1000});
  EXPECT_TRUE(out.stdout_limit_exceeded);
  EXPECT_EQ(out.status, ExitStatus::signaled(SIGKILL, false));
  std::string expected;
  while (expected.size() < 1000) expected += "y\n";
  EXPECT_EQ(out.stdout_bytes, expected);
  expect_no_children();

  struct Case {
    std::size_t limit;
    bool exceeded;
    const char* kept;
  };
  // Output that just fills the limit is not over it: three bytes pass a limit of 3, while a limit
  // of 2 keeps "ab" and sets the flag. With 0 nothing is kept, yet the excess is still noticed.
  const Case cases[] = {{3, false, "abc"}, {2, true, "ab"}, {0, true, ""}};
  for (const Case& c : cases) {
    out = run_ok({.argv = {"printf", "abc"}, .stdout_limit = c.limit});
    EXPECT_EQ(out.stdout_limit_exceeded, c.exceeded) << c.limit;
    EXPECT_EQ(out.stdout_bytes, c.kept) << c.limit;
  }
  expect_no_children();
}

TEST_F(ProcessTest, DiscardsStandardErrorOnRequest) {
  std::string both = script("both", "echo out; echo err >&2");
  ProcessOutput out = run_ok({.argv = {both}, .capture_stderr = false});
  EXPECT_EQ(out.stdout_bytes, "out\n");
  EXPECT_EQ(out.stderr_bytes, "");
}

// Standard error keeps its first and last bytes, however much comes in between; standard output is whole.
TEST_F(ProcessTest, KeepsTheEndsOfAFloodOnStandardError) {
  const std::string flood = script("flood", "printf head >&2; head -c 3000000 /dev/zero | tr '\\0' m >&2; "
                                            "printf tail >&2; head -c 300000 /dev/zero | tr '\\0' o");
  // Six bytes stay from each end: "headmm" and "mmtail" join to the 12 bytes expected below.
  ProcessOutput out = run_ok({.argv = {flood}, .keep_stderr_ends = 6});
  EXPECT_TRUE(out.stderr_cut);
  EXPECT_EQ(out.stderr_bytes, "headmmmmtail");
  EXPECT_EQ(out.stdout_bytes, std::string(300000, 'o'));
  // "short enough" is 12 bytes, exactly twice 6, so both ends together hold it all and nothing
  // counts as cut.
  out = run_ok({.argv = {"sh", "-c", "printf 'short enough' >&2"}, .keep_stderr_ends = 6});
  EXPECT_FALSE(out.stderr_cut);
  EXPECT_EQ(out.stderr_bytes, "short enough");
}

// The parent may ignore SIGPIPE, block signals and hold descriptors open; the program sees none of it.
TEST_F(ProcessTest, ChildStartsWithDefaultSignalsAndOnlyStandardDescriptors) {
  struct sigaction ignore = {};
  // Ignored signals and the blocked mask both survive exec, so the child has default settings only
  // if they are reset before the program starts.
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved_pipe = {};
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &saved_pipe), 0);
  sigset_t usr1, saved_mask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, &saved_mask), 0);
  int inheritable = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(inheritable, 0);
  // Opened without O_CLOEXEC, and a dup2 copy never has that flag, so both descriptors would reach
  // the program unless closed for it. 50 is well clear of the numbers ls uses.
  ASSERT_EQ(::dup2(inheritable, 50), 50);

  // Each program looks at itself through /proc/self, so what is printed is the state after exec.
  ProcessOutput status = run_ok({.argv = {"grep", "-E", "^Sig(Ign|Blk):", "/proc/self/status"}});
  ProcessOutput fds = run_ok({.argv = {"ls", "/proc/self/fd"}});

  ::close(50);
  ::close(inheritable);
  // Put back before the checks, since later tests in this process share the mask and the handler.
  pthread_sigmask(SIG_SETMASK, &saved_mask, nullptr);
  sigaction(SIGPIPE, &saved_pipe, nullptr);

  std::istringstream lines(status.stdout_bytes);
  std::string name, mask;
  int seen = 0;
  while (lines >> name >> mask) {
    unsigned long long bits = std::stoull(mask, nullptr, 16);
    if (name == "SigBlk:") {
      EXPECT_EQ(bits, 0u);
    } else {
      // The masks are hexadecimal with signal n at bit n - 1, so SIGPIPE, 13, is 0x1000. Only that
      // bit is checked here, as other signals may have been ignored before the test began.
      EXPECT_EQ(bits & (1ull << (SIGPIPE - 1)), 0u) << name;
    }
    ++seen;
  }
  // Without the count, empty output would pass the loop unnoticed.
  EXPECT_EQ(seen, 2) << status.stdout_bytes;
  std::istringstream listed(fds.stdout_bytes);
  std::string fd;
  while (listed >> fd) {
    // ls holds one descriptor of its own for the listing.
    EXPECT_TRUE(fd == "0" || fd == "1" || fd == "2" || fd == "3") << "inherited descriptor " << fd;
  }
}

// Whether a process is gone (or only a zombie left for its new parent to reap).
bool gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  // The program name stands in parentheses and may itself hold spaces or ")", so the last ")" is
  // the one to trust. The state letter comes two places later: in "123 (sleep) Z 1" the
  // parenthesis is at 10 and the Z at 12.
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// A child still running at the deadline is killed with the whole process group it leads, a grandchild
// included, and reaped.
TEST_F(ProcessTest, DeadlineKillsTheChildAndItsGroup) {
  // $! is the pid of the background sleep, and wait keeps the shell alive past the deadline. The
  // sleep also inherits the output pipe.
  const std::string slow = script("slow.sh", "sleep 30 &\necho $!\nwait\n");
  const auto start = std::chrono::steady_clock::now();
  ProcessOutput output =
      run_ok({.argv = {slow}, .deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300)});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(output.deadline_exceeded);
  EXPECT_EQ(output.status.signal(), SIGKILL);
  // Were only the shell killed, the sleep would hold the pipe open for 30 seconds, and a runner
  // reading to the end would take that long.
  EXPECT_LT(seconds, 3.0);
  const pid_t grandchild = static_cast<pid_t>(std::stol(output.stdout_bytes));
  // The grandchild is not this process's child, so waitpid cannot wait for it. Polling gives it up
  // to a second, 100 times 10 ms, to disappear.
  for (int i = 0; i < 100 && !gone(grandchild); ++i) ::usleep(10'000);
  EXPECT_TRUE(gone(grandchild));
  expect_no_children();

  // A child that ends in time is not touched.
  ProcessOutput quick = run_ok({.argv = {"/bin/echo", "hi"}, .deadline = std::chrono::steady_clock::now() +
                                                                          std::chrono::seconds(10)});
  EXPECT_FALSE(quick.deadline_exceeded);
  EXPECT_EQ(quick.stdout_bytes, "hi\n");
}

}  // namespace
}  // namespace tolvane::platform
