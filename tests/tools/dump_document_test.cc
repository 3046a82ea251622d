// The dump-document test-support program: the model as JSON, or the error text and status 1.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/temp_dir.h"

extern char** environ;

namespace tolvane {
namespace {

using testing::TempDir;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

ToolRun dump_document(const std::vector<std::string>& args, const TempDir& dir) {
  const std::filesystem::path program = std::filesystem::path(TOLVANE_BINARY).parent_path() / "dump-document";
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), args.begin(), args.end());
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
  run.out = dir.read("stdout");
  run.err = dir.read("stderr");
  return run;
}

TEST(DumpDocument, RawDumpErrorsAndUsage) {
  TempDir dir;
  const std::filesystem::path spec = dir.write("api.yaml", "openapi: 3.0.0\ninfo: {title: Pets}\nx-d: 2024-01-15\n");
  const ToolRun raw = dump_document({"--raw", spec.string()}, dir);
  EXPECT_EQ(raw.status, 0);
  EXPECT_TRUE(raw.out.starts_with("{\n  \"openapi\": \"3.0.0\",\n")) << raw.out;
  EXPECT_NE(raw.out.find("\"title\": \"Pets\""), std::string::npos);
  EXPECT_NE(raw.out.find("\"date_scalars\": [\n    \"2024-01-15\"\n  ]\n}\n"), std::string::npos) << raw.out;
  EXPECT_EQ(raw.err, "");

  const std::filesystem::path bad = dir.write("api.txt", "openapi: 3.0.0\n");
  const ToolRun failed = dump_document({bad.string()}, dir);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "unsupported spec extension for " + bad.string() + ": expected .yml, .yaml, or .json\n");
  EXPECT_EQ(failed.out, "");

  EXPECT_EQ(dump_document({}, dir).status, 2);
  EXPECT_EQ(dump_document({"--raw", "--raw", spec.string()}, dir).status, 2);
}

}  // namespace
}  // namespace tolvane
