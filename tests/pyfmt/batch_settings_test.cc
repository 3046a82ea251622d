// Which settings arguments let a batch run of ruff resolve what a run on one module would.
#include "pyfmt/batch_settings.h"

#include <gtest/gtest.h>

#include "pyfmt/ruff_test_support.h"

namespace tolvane::pyfmt {
namespace {

using testing::write_text;
namespace fs = std::filesystem;
using Arguments = std::optional<std::vector<std::string>>;

// Each test works in a scratch directory of its own. BatchSettings is told only the directory
// asked about and the user directory, never root_, so the tests expecting --isolated rely on no
// ruff configuration applying from above the temporary directory.
class BatchSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the string must be writable and names the directory
    // only after the call.
    std::string pattern = (fs::temp_directory_path() / "tolvane-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A new BatchSettings for each question, so no answer can come from what an earlier object saw
  // before the test changed the files.
  Arguments arguments(const fs::path& directory, std::optional<fs::path> user = std::nullopt) {
    return BatchSettings(user).arguments_for(directory);
  }
  Arguments config(const fs::path& file) { return std::vector<std::string>{"--config", file.string()}; }

  fs::path root_;
};

TEST_F(BatchSettingsTest, ClosestConfigurationWins) {
  const fs::path deep = root_ / "work" / "src" / "acme" / "types";
  // Nothing below root_ exists yet: a directory need not be there to be asked about.
  EXPECT_EQ(arguments(deep), (Arguments{{"--isolated"}}));

  write_text(root_ / "work" / "pyproject.toml", "[project]\nname = \"x\"\n");
  EXPECT_EQ(arguments(deep), (Arguments{{"--isolated"}}));  // no [tool.ruff] and no requires-python

  // Two levels above src and one above the pyproject.toml that was passed over: the search goes on
  // upward past a file that does not configure ruff.
  write_text(root_ / "ruff.toml", "target-version = \"py39\"\n");
  EXPECT_EQ(arguments(deep), config(root_ / "ruff.toml"));

  // The nearer file replaces the farther one whole; only one --config is passed, with nothing
  // merged from root_/ruff.toml.
  write_text(root_ / "work" / "src" / "pyproject.toml", "[tool.ruff.format]\nquote-style = \"single\"\n");
  EXPECT_EQ(arguments(deep), config(root_ / "work" / "src" / "pyproject.toml"));

  // .ruff.toml before ruff.toml before pyproject.toml in one directory.
  write_text(root_ / "work" / "src" / "ruff.toml", "target-version = \"py310\"\n");
  EXPECT_EQ(arguments(deep), config(root_ / "work" / "src" / "ruff.toml"));
  write_text(root_ / "work" / "src" / ".ruff.toml", "target-version = \"py311\"\n");
  EXPECT_EQ(arguments(deep), config(root_ / "work" / "src" / ".ruff.toml"));
}

TEST_F(BatchSettingsTest, PlaceDependentOrUnclearSettingsHaveNoBatchForm) {
  // nullopt means that no arguments fit, unlike --isolated, which means that no configuration
  // applies. Small differences decide: [project] with only a name is passed over above, but with
  // requires-python it is unclear; a ruff.toml holding only [format] is unclear, but one that sets
  // target-version is passed on unless other keys in it are unclear.
  const std::vector<std::pair<std::string, std::string>> unclear = {
      {"pyproject.toml", "[project]\nrequires-python = \">=3.8\"\n"},
      {"pyproject.toml", "[tool.ruff]\nextend-exclude = [\"x\"]\n"},
      {"pyproject.toml", "[tool.ruff]\nextend = \"../base.toml\"\n"},
      {"pyproject.toml", "[tool]\nruff = { line-length = 90 }\n"},
      {"pyproject.toml", "tool.ruff.line-length = 90\n"},
      {"ruff.toml", "[format]\nquote-style = \"single\"\n"},
      {"ruff.toml", "target-version = \"py39\"\n[format]\nexclude = [\"a.py\"]\n"},
      {"ruff.toml", "target-version = \"py39\"\nper-file-target-version = { \"a.py\" = \"py38\" }\n"},
  };
  for (const auto& [name, text] : unclear) {
    write_text(root_ / "d" / name, text);
    EXPECT_EQ(arguments(root_ / "d"), std::nullopt) << text;
    // Left in place, a ruff.toml would win over the pyproject.toml of a later case.
    fs::remove(root_ / "d" / name);
  }
  // `include` and `ruff` stand here under tool.poetry, so neither may be taken for a setting of
  // ruff.
  write_text(root_ / "d" / "pyproject.toml",
             "[tool.poetry]\npackages = [{ include = \"acme\" }]\n[tool.poetry.group.dev.dependencies]\n"
             "ruff = \"==0.11.5\"\n[tool.ruff]\nline-length = 120\n");
  EXPECT_EQ(arguments(root_ / "d"), config(root_ / "d" / "pyproject.toml"));

  // A user configuration counts only when no project configuration is found.
  write_text(root_ / "user" / "ruff.toml", "line-length = 90\n");
  EXPECT_EQ(arguments(root_ / "d", root_ / "user"), config(root_ / "d" / "pyproject.toml"));
  // A user configuration that does apply gives no batch form, not a --config; a user directory
  // without one, as in the next line, leaves --isolated.
  EXPECT_EQ(arguments(root_ / "e", root_ / "user"), std::nullopt);
  EXPECT_EQ(arguments(root_ / "e", root_ / "nobody"), (Arguments{{"--isolated"}}));
}

}  // namespace
}  // namespace tolvane::pyfmt
