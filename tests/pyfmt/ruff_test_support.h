// Test support for formatting through ruff: a scratch working directory, a PATH of our choosing, and the
// one-by-one reference run.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/process.h"
#include "support/venv.h"

namespace tolvane::testing {

namespace fs = std::filesystem;

// The tests run ruff 0.11.5 from the project's virtual environment (scripts/setup.sh).
inline bool venv_has_ruff() { return fs::exists(venv_bin() / "ruff"); }

inline void write_text(const fs::path& path, const std::string& text, bool executable = false) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
  if (executable) fs::permissions(path, fs::perms::owner_all);
}

// A fresh directory made the working directory, with PATH set to `path` (the venv's bin by default); both are
// restored and the directory removed at the end.
class RuffScratch {
 public:
  RuffScratch() {
    std::string pattern = (fs::temp_directory_path() / "tolvane-pyfmt-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    fs::create_directories(dir_ / "work");
    fs::create_directories(dir_ / "tools");
    old_cwd_ = fs::current_path();
    if (const char* path = std::getenv("PATH")) old_path_ = path;
    fs::current_path(dir_ / "work");
    set_path(venv_bin().string() + ":/usr/bin:/bin");
  }
  ~RuffScratch() {
    fs::current_path(old_cwd_);
    if (old_path_) {
      ::setenv("PATH", old_path_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  RuffScratch(const RuffScratch&) = delete;
  RuffScratch& operator=(const RuffScratch&) = delete;

  static void set_path(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }
  // The working directory.
  fs::path work() const { return dir_ / "work"; }
  // A directory outside the working directory for fake programs.
  fs::path tools() const { return dir_ / "tools"; }

 private:
  fs::path dir_;
  fs::path old_cwd_;
  std::optional<std::string> old_path_;
};

// What `ruff format --line-length 120 --stdin-filename <path> -` prints for the text in the working directory.
inline std::string format_alone(const std::string& path, const std::string& text) {
  auto run = platform::run_process(
      {.argv = {"ruff", "format", "--line-length", "120", "--stdin-filename", path, "-"}, .stdin_bytes = text});
  if (!run.ok() || !run.output().status.success()) return "FAILED: " + (run.ok() ? run.output().stderr_bytes : "");
  return run.output().stdout_bytes;
}

}  // namespace tolvane::testing
