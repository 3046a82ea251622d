// Test support: runs the real tolvane binary, or a test-support program built beside it, and captures its exit
// status and output.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/golden.h"

extern char** environ;

namespace tolvane::testing {

// Where the program's standard output goes: a file that the run captures, nowhere (descriptor 1 closed),
// a pipe whose reading end is already closed, or the same file as standard error (captured in `err`).
enum class StdoutMode { Captured, Closed, BrokenPipe, SharedWithStderr };

struct BinaryRun {
  int exit_status = -1;  // -1 when the process did not exit normally
  std::string out;
  std::string err;
};

struct RunOptions {
  StdoutMode stdout_mode = StdoutMode::Captured;
  // The working directory; the test's own when absent.
  std::optional<std::filesystem::path> directory = std::nullopt;
  // Exactly these variables (PATH is added); the test's own environment when absent.
  std::optional<std::map<std::string, std::string>> environment = std::nullopt;
};

namespace detail {

inline std::string temp_file() {
  std::string name = "/tmp/tolvane-test-XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) std::abort();
  close(fd);
  return name;
}

}  // namespace detail

// Runs argv[0] with the arguments that follow; standard input is /dev/null.
inline BinaryRun run_program(std::vector<std::string> argv_text, const RunOptions& options = {}) {
  const std::string out_path = detail::temp_file();
  const std::string err_path = detail::temp_file();
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  std::vector<char*> envp;
  if (options.environment) {
    if (const char* path = std::getenv("PATH")) env_text.push_back(std::string("PATH=") + path);
    for (const auto& [name, value] : *options.environment) env_text.push_back(name + "=" + value);
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  int pipe_ends[2] = {-1, -1};
  if (options.stdout_mode == StdoutMode::BrokenPipe) {
    if (pipe(pipe_ends) != 0) std::abort();
    close(pipe_ends[0]);
  }

  BinaryRun run;
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int err = open(err_path.c_str(), O_WRONLY | O_TRUNC);
    if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(err, 2) < 0) _exit(127);
    switch (options.stdout_mode) {
      case StdoutMode::Captured: {
        const int out = open(out_path.c_str(), O_WRONLY | O_TRUNC);
        if (out < 0 || dup2(out, 1) < 0) _exit(127);
        break;
      }
      case StdoutMode::Closed:
        close(1);
        break;
      case StdoutMode::BrokenPipe:
        if (dup2(pipe_ends[1], 1) < 0) _exit(127);
        close(pipe_ends[1]);
        break;
      case StdoutMode::SharedWithStderr:
        if (dup2(2, 1) < 0) _exit(127);
        break;
    }
    if (options.directory && chdir(options.directory->c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), options.environment ? envp.data() : environ);
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  }
  if (pipe_ends[1] >= 0) close(pipe_ends[1]);
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return run;
}

// A program built beside the tolvane binary, such as dump-document.
inline std::string support_program(const std::string& name) {
  return (std::filesystem::path(TOLVANE_BINARY).parent_path() / name).string();
}

inline BinaryRun run_tolvane(const std::vector<std::string>& args, StdoutMode mode = StdoutMode::Captured) {
  std::vector<std::string> argv = {TOLVANE_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(std::move(argv), {.stdout_mode = mode});
}

// In the given directory, with PATH and the given variables only, so no TOLVANE_* of the test's own
// environment leaks in.
inline BinaryRun run_tolvane_in(const std::filesystem::path& directory, const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env = {}) {
  std::vector<std::string> argv = {TOLVANE_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(std::move(argv), {.directory = directory, .environment = env});
}

}  // namespace tolvane::testing
