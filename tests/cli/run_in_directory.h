// Test support: runs the real binary in a chosen directory with exactly the given environment variables.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_binary.h"

namespace tolvane::testing {

// The environment holds PATH and the given variables only, so no TOLVANE_* of the test's own
// environment leaks in.
inline BinaryRun run_tolvane_in(const std::filesystem::path& directory, const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env = {}) {
  const std::string out_path = detail::temp_file();
  const std::string err_path = detail::temp_file();
  std::vector<std::string> argv_text = {TOLVANE_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // These pointers lead into argv_text, so they are taken once it is complete; a later push_back
  // could move the strings. envp depends on env_text in the same way.
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  if (const char* path = std::getenv("PATH")) env_text.push_back(std::string("PATH=") + path);
  for (const auto& [name, value] : env) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  BinaryRun run;
  const pid_t pid = fork();
  // The child may leave only through execve or _exit; returning from here would run the rest of
  // the test a second time.
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_TRUNC);
    const int err = open(err_path.c_str(), O_WRONLY | O_TRUNC);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    // The program is started after this step, so a relative TOLVANE_BINARY would be looked up from
    // `directory`. A failed setup shows up as exit status 127.
    if (chdir(directory.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // exit_status stays -1 when fork failed or a signal ended the child.
    if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  }
  // Read after waitpid, when the child has written all its output.
  run.out = detail::slurp(out_path);
  run.err = detail::slurp(err_path);
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return run;
}

}  // namespace tolvane::testing
