// Golden documents of the normalisation passes: each fixture folder holds a small document and the compact
// canonical dump that dump-document prints after loading it (expected.json), or the error it prints
// (expected.err, with the fixture folder written as "{dir}").
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/temp_dir.h"

extern char** environ;

namespace tolvane {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ToolRun dump_document(const fs::path& spec) {
  testing::TempDir dir;
  std::vector<std::string> words = {(fs::path(TOLVANE_BINARY).parent_path() / "dump-document").string(),
                                    "--compact", spec.string()};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string out = (dir.path() / "stdout").string();
  const std::string err = (dir.path() / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ToolRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = read_file(out);
  run.err = read_file(err);
  return run;
}

// The error text without the tool's own notes, with the fixture folder replaced by "{dir}".
std::string error_text(const std::string& err, const std::string& dir) {
  std::istringstream lines(err);
  std::string line, text;
  while (std::getline(lines, line)) {
    if (line.starts_with("dump-document: ")) continue;
    for (std::size_t at = line.find(dir); at != std::string::npos; at = line.find(dir)) {
      line.replace(at, dir.size(), "{dir}");
    }
    text += line + "\n";
  }
  return text;
}

std::string first_difference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string line_a, line_e;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a));
    const bool more_e = static_cast<bool>(std::getline(e, line_e));
    if (!more_a && !more_e) return "";
    if (!more_a || !more_e || line_a != line_e) {
      return "line " + std::to_string(line) + ": got `" + (more_a ? line_a : "<end>") + "`, expected `" +
             (more_e ? line_e : "<end>") + "`";
    }
  }
}

std::vector<fs::path> fixtures() {
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(TOLVANE_SOURCE_DIR) / "tests/openapi/passes/fixtures")) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

fs::path spec_of(const fs::path& folder) {
  for (const char* name : {"openapi.yaml", "openapi.json"}) {
    if (fs::exists(folder / name)) return folder / name;
  }
  return {};
}

TEST(PassGoldens, EveryFixtureLoadsToItsReviewedDump) {
  const std::vector<fs::path> folders = fixtures();
  ASSERT_FALSE(folders.empty());
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder.filename().string());
    const fs::path spec = spec_of(folder);
    ASSERT_FALSE(spec.empty()) << "no openapi.yaml or openapi.json";
    const ToolRun run = dump_document(spec);
    const std::string hint = " (after a deliberate change run scripts/update_pass_goldens.sh and review every "
                             "changed line before committing it)";
    if (fs::exists(folder / "expected.err")) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(first_difference(error_text(run.err, folder.string()), read_file(folder / "expected.err")), "")
          << hint;
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(first_difference(run.out, read_file(folder / "expected.json")), "") << hint;
    }
  }
}

}  // namespace
}  // namespace tolvane
