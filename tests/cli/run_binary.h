// Test support: runs the real tolvane binary with arguments and captures its exit status and output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

namespace detail {

inline std::string temp_file() {
  std::string name = "/tmp/tolvane-test-XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) std::abort();
  close(fd);
  return name;
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace detail

inline BinaryRun run_tolvane(const std::vector<std::string>& args, StdoutMode mode = StdoutMode::Captured) {
  std::string out_path = detail::temp_file();
  std::string err_path = detail::temp_file();
  std::vector<std::string> argv_text = {TOLVANE_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  int pipe_ends[2] = {-1, -1};
  switch (mode) {
    case StdoutMode::Captured:
      posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_TRUNC, 0);
      break;
    case StdoutMode::Closed:
      posix_spawn_file_actions_addclose(&actions, 1);
      break;
    case StdoutMode::BrokenPipe:
      if (pipe(pipe_ends) != 0) std::abort();
      close(pipe_ends[0]);
      posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
      posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
      break;
    case StdoutMode::SharedWithStderr:
      break;
  }
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_TRUNC, 0);
  if (mode == StdoutMode::SharedWithStderr) posix_spawn_file_actions_adddup2(&actions, 2, 1);
  pid_t pid = 0;
  BinaryRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (pipe_ends[1] >= 0) close(pipe_ends[1]);
  run.out = detail::slurp(out_path);
  run.err = detail::slurp(err_path);
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return run;
}

}  // namespace tolvane::testing
