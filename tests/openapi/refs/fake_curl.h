// Test support: a fake `curl` first on PATH that serves files of a directory for http://example.test/ URLs
// and logs every call's arguments, one call per line; restores PATH when it goes.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace tolvane::testing {

class FakeCurl {
 public:
  // With `install` false, PATH holds only an empty directory: no `curl` can be found.
  explicit FakeCurl(bool install = true) {
    if (const char* path = std::getenv("PATH")) saved_path_ = path;
    const std::filesystem::path bin = dir_.path() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(served());
    if (install) {
      const std::filesystem::path script = dir_.write(
          "bin/curl",
          "#!/bin/sh\n"
          "printf '%s\\n' \"$*\" >> '" + log_path().string() + "'\n"
          "for url; do :; done\n"
          "case \"$url\" in\n"
          "  http://example.test/*) file='" + served().string() + "/'\"${url#http://example.test/}\" ;;\n"
          "  *) echo \"curl: (6) Could not resolve host\" >&2; exit 6 ;;\n"
          "esac\n"
          "if [ -f \"$file.sh\" ]; then . \"$file.sh\"; fi\n"
          "if [ -f \"$file\" ]; then cat \"$file\"; exit 0; fi\n"
          "printf '  curl: (22) The requested URL returned error: 404  \\n' >&2\n"
          "exit 22\n");
      ::chmod(script.c_str(), 0755);
      ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    } else {
      ::setenv("PATH", bin.c_str(), 1);
    }
  }
  ~FakeCurl() {
    if (saved_path_) {
      ::setenv("PATH", saved_path_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  FakeCurl(const FakeCurl&) = delete;
  FakeCurl& operator=(const FakeCurl&) = delete;

  // Serves `content` at http://example.test/{relative}. A "{relative}.sh" file, when written, is sourced
  // first: it may print, exit or misbehave.
  void serve(const std::string& relative, const std::string& content) const {
    dir_.write("served/" + relative, content);
  }

  // Every call's arguments, one line per call.
  std::string log() const { return dir_.read("curl.log"); }

  const std::filesystem::path& root() const { return dir_.path(); }

 private:
  std::filesystem::path served() const { return dir_.path() / "served"; }
  std::filesystem::path log_path() const { return dir_.path() / "curl.log"; }

  TempDir dir_;
  std::optional<std::string> saved_path_;
};

}  // namespace tolvane::testing
