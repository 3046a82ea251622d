// Formatting through ruff: which modules are formatted, byte identity of batches with one-by-one runs under
// different working-directory configurations, and the exact errors.
#include "pyfmt/format_python_files.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/finished_files.h"

#include "pyfmt/ruff_test_support.h"

namespace tolvane::pyfmt {
namespace {

using base::GeneratedFile;
using testing::RuffScratch;
using testing::format_alone;
using testing::write_text;

// Texts that exercise the formatter: quotes, long lines, nesting, comments, docstrings, decorators, unicode.
std::vector<std::string> sample_texts() {
  // Every text must parse, since one failure fails the whole call under test. The position matters
  // too: sample_files puts odd positions under types/ and reuses texts 1 and 2. None holds a tab,
  // which formatting would turn into spaces and so set the result apart from a plain ruff run.
  return {
      "x=1\n",
      "import typing\nfrom .types import   Pet\n\n\n\nclass A( object ):\n  '''Doc'''\n  def f(self,a,b = 2): "
      "return {'k':[1,2,3],\"q\":(a,b)}\n",
      "def g(aaaaaaaaaaaaaaaaaaaaaa, bbbbbbbbbbbbbbbbbbbbbbbbbbb, cccccccccccccccccccccccccccc, "
      "dddddddddddddddddddddddd, eeeeeeeeeeeeeeeeeeee, ffffffffffff):\n    pass\n",
      "_dynamic_imports: typing.Dict[str, str] = {\"A\": \".a\", \"B\": \".b\", \"C\": \".c\", \"D\": \".d\", \"E\": "
      "\".e\", \"F\": \".f\", \"G\": \".g\", \"H\": \".h\"}\n__all__ = [\"A\", \"B\", \"C\", \"D\", \"E\", \"F\", "
      "\"G\", \"H\", \"I\", \"J\", \"K\", \"L\", \"M\", \"N\", \"O\", \"P\", \"Q\", \"R\", \"S\", \"T\"]\n",
      "class B:\n    \"\"\"\n    Text with trailing spaces    \n\n    ```python\n    x = 1\n    ```\n    \"\"\"\n\n\n"
      "    @property\n    def p(self) -> 'B':  # comment\n        return self\n",
      "s = 'it\\'s'  ;  t = \"caf\xC3\xA9 \xE2\x9C\x93\"\nif (s):\n    pass\n"
      "else :\n  t=[x for x in   range(3) if x]\n",
      "async def h():\n    async with a() as b, c() as d:\n        await b\n",
      "x = (  # keep\n    1 +\n    2\n)\n",
  };
}

// Ten files in four directories: the eight texts alternate between src/acme/ and src/acme/types/
// (m0.py, types/m1.py, m2.py and so on), and two more lie in a deeper package and in tests/. The
// split lets a configuration in types/ cover some files and not others. No path is a client.py or
// raw_client.py directly in the package, because the docstring pass would change those after ruff.
std::vector<base::GeneratedFile> sample_files() {
  std::vector<base::GeneratedFile> files;
  const auto texts = sample_texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    files.push_back({"src/acme/" + std::string(i % 2 ? "types/" : "") + "m" + std::to_string(i) + ".py", texts[i]});
  }
  files.push_back({"src/acme/nested/deep/__init__.py", texts[1]});
  files.push_back({"tests/test_client.py", texts[2]});
  return files;
}

// Formats the sample through format_python_files and through one ruff run per file, and compares.
void expect_same_as_one_by_one(const std::vector<base::GeneratedFile>& input) {
  // Formatting rewrites the list in place, so a copy is formatted and the input stays as the
  // source for the reference runs.
  std::vector<base::GeneratedFile> batch = input;
  ASSERT_TRUE(format_python_files("acme", batch).ok());
  ASSERT_EQ(batch.size(), input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Each reference is one more ruff run, which is why the callers add the number of files to the
    // count of batches they expect.
    EXPECT_EQ(batch[i].contents, format_alone(input[i].path, input[i].contents)) << input[i].path;
  }
}

// A `ruff` first on PATH that logs each run (one line: the number of arguments) and runs the real one.
void install_counting_ruff(const RuffScratch& scratch) {
  // exec hands the real ruff the script's own standard input, output and exit status, so the
  // caller sees no difference from running it directly. The log is appended to, so batch runs and
  // reference runs add up in one count.
  write_text(scratch.tools() / "ruff",
             "#!/bin/sh\necho $# >> '" + (scratch.tools() / "runs").string() + "'\nexec '" +
                 (testing::venv_bin() / "ruff").string() + "' \"$@\"\n",
             true);
  RuffScratch::set_path(scratch.tools().string() + ":/usr/bin:/bin");
}

std::size_t run_count(const RuffScratch& scratch) {
  // If ruff never ran there is no log; the stream then fails to open and the count is 0.
  std::ifstream in(scratch.tools() / "runs");
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) ++count;
  return count;
}

TEST(FormatPythonFiles, SameAsOneByOneWithoutConfiguration) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  install_counting_ruff(scratch);
  expect_same_as_one_by_one(sample_files());
  // One batch for the whole list, then one reference run per file.
  EXPECT_EQ(run_count(scratch), 1 + sample_files().size());
}

TEST(FormatPythonFiles, SameAsOneByOneWithRuffTomlInWorkingDirectory) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  // These settings change the output visibly, so a batch run that missed the file would differ
  // from the reference. docstring-code-format concerns the sample with a fenced python block in
  // its docstring. The target version is set here because a ruff.toml without one has no batch
  // form.
  write_text(scratch.work() / "ruff.toml",
             "target-version = \"py38\"\nindent-width = 2\n[format]\nquote-style = \"single\"\n"
             "indent-style = \"tab\"\nskip-magic-trailing-comma = true\ndocstring-code-format = true\n");
  install_counting_ruff(scratch);
  expect_same_as_one_by_one(sample_files());
  // All four directories resolve to this one file, so a single batch still covers them.
  EXPECT_EQ(run_count(scratch), 1 + sample_files().size());
}

TEST(FormatPythonFiles, SameAsOneByOneWithPyprojectAndNestedConfiguration) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  // requires-python does not prevent a batch here, since the [tool.ruff] table is in the same file
  // and both reach ruff through one --config.
  write_text(scratch.work() / "pyproject.toml",
             "[project]\nname = \"x\"\nrequires-python = \">=3.8\"\n[tool.ruff.format]\nquote-style = \"single\"\n");
  // Files under src/acme/types/ take this one instead.
  write_text(scratch.work() / "src" / "acme" / "types" / ".ruff.toml",
             "target-version = \"py312\"\n[format]\nline-ending = \"cr-lf\"\n");
  install_counting_ruff(scratch);
  expect_same_as_one_by_one(sample_files());
  // One batch for the four files under types/ and one for the other six, then ten reference runs:
  // 12 in all.
  EXPECT_EQ(run_count(scratch), 2 + sample_files().size());
}

// An SDK's own pyproject.toml in the working directory: a packaging tool's `include` does not concern ruff.
TEST(FormatPythonFiles, SameAsOneByOneWithAnSdkPyproject) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  write_text(scratch.work() / "pyproject.toml",
             "[project]\nname = \"acme\"\nrequires-python = \">=3.8\"\n\n[tool.poetry]\npackages = [\n"
             "    { include = \"acme\", from = \"src\"}\n]\n\n[tool.poetry.group.dev.dependencies]\n"
             "ruff = \"==0.11.5\"\n\n[tool.ruff]\nline-length = 120\n\n[tool.ruff.lint]\nselect = [\"E\"]\n");
  install_counting_ruff(scratch);
  std::vector<base::GeneratedFile> files = sample_files();
  // Parentheses around several context managers need Python 3.9, so how this overlong line is
  // wrapped shows whether requires-python reached the batch run.
  files.push_back({"src/acme/with.py", "with make_context_manager(1) as cm1, make_context_manager(2) as cm2, "
                                       "make_context_manager(3) as cm3, make_context_manager(4) as cm4, "
                                       "make_context_manager(5) as cm5:\n    pass\n"});
  expect_same_as_one_by_one(files);
  EXPECT_EQ(run_count(scratch), 1 + files.size());
}

TEST(FormatPythonFiles, SettingsThatDependOnOtherFilesFormatOneByOne) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  // ruff takes the target version of this ruff.toml from the requires-python beside it.
  write_text(scratch.work() / "ruff.toml", "[format]\nquote-style = \"single\"\n");
  write_text(scratch.work() / "pyproject.toml", "[project]\nname = \"x\"\nrequires-python = \">=3.8\"\n");
  // The exclusions name files that are in the sample, m2.py and m4.py, so this configuration has
  // no batch form even though it sets its target version.
  write_text(scratch.work() / "src" / "acme" / "ruff.toml",
             "target-version = \"py311\"\nextend-exclude = [\"m2.py\"]\n[format]\nexclude = [\"m4.py\"]\n");
  install_counting_ruff(scratch);
  std::vector<base::GeneratedFile> files = sample_files();
  // The sample already has a src/acme/m2.py; the list now holds that path twice with different
  // texts, and each entry must get the result for its own text.
  files.push_back({"src/acme/m2.py", "with make_context_manager(1) as cm1, make_context_manager(2) as cm2, "
                                     "make_context_manager(3) as cm3, make_context_manager(4) as cm4:\n    pass\n"});
  // Outside src/acme, so the ruff.toml of the working directory applies, with its target version
  // taken from pyproject.toml. The braces copy the text into a temporary before push_back may move
  // the elements, so reading files.back() here is sound.
  files.push_back({"other/x.py", files.back().contents});
  expect_same_as_one_by_one(files);
  // Twelve files run alone and twelve reference runs make 24; a batch tried first would show as an
  // extra run.
  EXPECT_EQ(run_count(scratch), 2 * files.size());
}

TEST(FormatPythonFiles, SelectionTabsAndDocstringPass) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  // Ruff would turn this into "x = 1", so a file that still holds it was left out of formatting.
  const std::string unformatted = "x=1\n";
  const std::string root_client =
      "class C:\n    def f(self):\n        \"\"\"\n        Example\n\n        ```python\n        f()\n        ```\n"
      "        \"\"\"\n\n    def g(self):\n        \"\"\"\n        Plain\n\n        text\n        \"\"\"\n";
  // The checks below go by position, so a new entry must keep the order or shift the expected list
  // and the indexes 13 to 15. Of the first ten only core/client_wrapper.py is formatted; the
  // others are left out by their place, name or extension.
  std::vector<base::GeneratedFile> files = {
      {"src/acme/core/http_client.py", unformatted},
      {"src/acme/core/client_wrapper.py", unformatted},
      {"src/acme/core/sub/x.py", unformatted},
      {"src/acme//core/y.py", unformatted},
      {"src/acme/_default_clients.py", unformatted},
      {"tests/conftest.py", unformatted},
      {"tests/test_aiohttp_autodetect.py", unformatted},
      {"src/acme/py.typed", unformatted},
      {"README.md", unformatted},
      {"src/acme/.py", unformatted},
      {"src/acme/sub/__init__.py", "\n\n\n\n"},
      {"src/acme/blank.py", " \t\xC2\xA0\n"},
      {"src/acme/tabs.py", "x = \"a\tb\"\n"},
      {"src/acme/client.py", root_client},
      {"src/acme/raw_client.py", root_client},
      {"src/acme/sub/client.py", root_client},
  };
  ASSERT_TRUE(format_python_files("acme", files).ok());
  // Blank modules stay byte for byte, and a no-break space counts as blank: the tab in blank.py is
  // not even replaced. In tabs.py the tab inside the string literal becomes four spaces.
  const std::vector<std::string> expected = {
      unformatted, "x = 1\n", unformatted, unformatted, unformatted, unformatted, unformatted, unformatted,
      unformatted, unformatted, "\n\n\n\n", " \t\xC2\xA0\n", "x = \"a    b\"\n"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(files[i].contents, expected[i]) << files[i].path;
  // Only the docstring of f has a code fence, so only its empty lines get eight spaces; the one in
  // g and the one between the methods stay empty. This happens for client.py and raw_client.py
  // directly in the package, while sub/client.py keeps the plain ruff result.
  const std::string filled =
      "class C:\n    def f(self):\n        \"\"\"\n        Example\n        \n        ```python\n        f()\n"
      "        ```\n        \"\"\"\n\n    def g(self):\n        \"\"\"\n        Plain\n\n        text\n"
      "        \"\"\"\n";
  EXPECT_EQ(files[13].contents, filled);
  EXPECT_EQ(files[14].contents, filled);
  EXPECT_EQ(files[15].contents, root_client);
}

TEST(FillDocstringBlankLines, Cases) {
  // The delimiter with exactly eight spaces before it, the indentation of a method's docstring;
  // the last case shows that four spaces do not match.
  const std::string q = "        \"\"\"";
  // The empty line after the closing delimiter is outside the docstring and stays empty.
  EXPECT_EQ(fill_docstring_blank_lines(q + "\n\n```\n\n" + q + "\n\n"), q + "\n        \n```\n        \n" + q + "\n\n");
  // A fence may be indented and followed by other text. The line of one space is not empty, so it
  // is not filled.
  EXPECT_EQ(fill_docstring_blank_lines(q + "\n\n  ```x\n \n" + q), q + "\n        \n  ```x\n \n" + q);
  // CR LF line ends come out as LF, also after the closing delimiter.
  EXPECT_EQ(fill_docstring_blank_lines(q + "\r\n\r\n```\r\n" + q + "\r\n"), q + "\n        \n```\n" + q + "\n");
  // An opening delimiter without a closing one ends the pass.
  EXPECT_EQ(fill_docstring_blank_lines(q + "\n\n```\n"), q + "\n\n```\n");
  // The closing delimiter does not open the next docstring.
  EXPECT_EQ(fill_docstring_blank_lines(q + "\n" + q + "\n\n```\n" + q + "\n"), q + "\n" + q + "\n\n```\n" + q + "\n");
  EXPECT_EQ(fill_docstring_blank_lines(""), "");
  EXPECT_EQ(fill_docstring_blank_lines("    \"\"\"\n\n```\n    \"\"\""), "    \"\"\"\n\n```\n    \"\"\"");
}

// Takes the list by value because formatting rewrites it, and gives success and failure alike as
// text, so that a test can compare the exact message in one step.
std::string format_error(std::vector<base::GeneratedFile> files) {
  auto status = format_python_files("acme", files);
  return status.ok() ? "ok" : base::error_message(status.error());
}

TEST(FormatPythonFiles, RuffMissing) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  // PATH is only the tools directory, which holds no ruff in this test. The message must name
  // a.py, the first module to be formatted, and not the two entries before it, which are never
  // given to ruff.
  RuffScratch::set_path(scratch.tools().string());
  EXPECT_EQ(format_error({{"README.md", "x"}, {"src/acme/core/http_client.py", "x=1\n"}, {"src/acme/a.py", "x=1\n"},
                          {"src/acme/b.py", "x=1\n"}}),
            "formatting src/acme/a.py with ruff failed: `ruff` was not found on PATH; install it (e.g. `pip install "
            "ruff==0.11.5` or see https://docs.astral.sh/ruff/installation/) \xE2\x80\x94 tolvane defers Python formatting to "
            "ruff");
  // With no module to format, a missing ruff is no error.
  EXPECT_EQ(format_error({{"README.md", "x"}}), "ok");
}

TEST(FormatPythonFiles, FirstFailingFileInListOrder) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  // Both b.py and c.py fail to parse; the one earlier in the list is reported. 1:5 is the opening
  // parenthesis in "def (:", and the path is the one in the list. Only the start is compared,
  // since ruff's own text follows.
  const std::string error = format_error({{"src/acme/a.py", "x=1\n"},
                                          {"src/acme/types/b.py", "def (:\n"},
                                          {"src/acme/c.py", "x=(\n"}});
  EXPECT_TRUE(error.starts_with("formatting src/acme/types/b.py with ruff failed: ruff exited with exit status: 2: "
                                "error: Failed to parse src/acme/types/b.py:1:5"))
      << error;
}

// A fake `ruff` whose batch runs fail, so that every module is run alone through `body`.
void install_fake_ruff(const RuffScratch& scratch, const std::string& body) {
  // A run without --stdin-filename among its arguments is a batch and exits with 1 at once; the
  // others fall through to the body.
  write_text(scratch.tools() / "ruff", "#!/bin/sh\ncase \"$*\" in *--stdin-filename*) ;; *) exit 1 ;; esac\n" + body,
             true);
}

TEST(FormatPythonFiles, FailuresOfTheProgramItself) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  RuffScratch::set_path(scratch.tools().string() + ":/usr/bin:/bin");
  // cat reads all the source first, so the failure reported is the exit status and not a broken
  // pipe. The white space around the error text is trimmed in the message.
  install_fake_ruff(scratch, "cat >/dev/null\necho '  it broke \n' >&2\nexit 3\n");
  EXPECT_EQ(format_error({{"src/acme/a.py", "x=1\n"}}),
            "formatting src/acme/a.py with ruff failed: ruff exited with exit status: 3: it broke");
  // The shell kills itself and writes no error text, so the message ends right after the colon and
  // space.
  install_fake_ruff(scratch, "cat >/dev/null\nkill -9 $$\n");
  EXPECT_EQ(format_error({{"src/acme/a.py", "x=1\n"}}),
            "formatting src/acme/a.py with ruff failed: ruff exited with signal: 9 (SIGKILL): ");
  // printf turns \377 into the byte 0xFF, which is never valid in UTF-8. It follows the two bytes
  // of "ok", hence index 2.
  install_fake_ruff(scratch, "cat >/dev/null\nprintf 'ok\\377'\n");
  EXPECT_EQ(format_error({{"src/acme/a.py", "x=1\n"}}),
            "formatting src/acme/a.py with ruff failed: ruff produced non-UTF-8 output: invalid utf-8 sequence of 1 "
            "bytes from index 2");
  // This one exits without reading its input. The source is 1 MiB, more than a pipe holds by
  // default, so the write cannot finish before the reader is gone; a short text could fit in the
  // pipe and hide the failure. The write error counts although the exit status is 0.
  install_fake_ruff(scratch, "exit 0\n");
  EXPECT_EQ(format_error({{"src/acme/a.py", std::string(1 << 20, 'x')}}),
            "formatting src/acme/a.py with ruff failed: could not write source to ruff: Broken pipe (os error 32)");
}

// Keeps the text of each file as it was when last taken, and whether anything was taken before `begin`.
class TakenTexts : public base::FinishedFiles {
 public:
  // Keeps a reference, so the list must outlive this object, and take reads whatever text stands
  // in it at that moment.
  explicit TakenTexts(const std::vector<base::GeneratedFile>& files) : files_(files) {}
  void begin() override { begun_ = true; }
  void take(std::size_t index) override {
    // The lock lets files be taken from several threads at once.
    const std::lock_guard lock(lock_);
    taken_before_begin_ = taken_before_begin_ || !begun_;
    // A later take of the same file replaces the earlier text, so what remains at the end is the
    // last one given away.
    last_[index] = files_[index].contents;
  }
  const std::map<std::size_t, std::string>& last() const { return last_; }
  bool taken_before_begin() const { return taken_before_begin_; }

 private:
  const std::vector<base::GeneratedFile>& files_;
  std::mutex lock_;
  bool begun_ = false;
  bool taken_before_begin_ = false;
  std::map<std::size_t, std::string> last_;
};

// Files given away as ruff writes them end with their final text, also when the batch that wrote them fails
// afterwards and every module of it runs alone.
TEST(FormatPythonFiles, EveryFileIsTakenWithItsFinalText) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  const std::string real = (testing::venv_bin() / "ruff").string();
  for (const bool batch_fails : {false, true}) {
    if (batch_fails) {
      // Formats the copies (below the directories it is given), spoils them, then fails: what it wrote must not
      // stand.
      write_text(scratch.tools() / "ruff",
                 "#!/bin/sh\ncase \"$*\" in *--stdin-filename*) exec '" + real + "' \"$@\" ;; esac\n'" + real +
                     "' \"$@\"\nfor f in \"$@\"; do [ -d \"$f\" ] && for g in \"$f\"/*.py; do\n"
                     "echo '# cut' >> \"$g\"; done; done\n"
                     "exit 1\n",
                 true);
      RuffScratch::set_path(scratch.tools().string() + ":/usr/bin:/bin");
    }
    std::vector<base::GeneratedFile> files = sample_files();
    // Not a module, so ruff never sees it, but it must still be taken, with its text unchanged.
    files.push_back({"README.md", "x"});
    // The reference runs need the texts as they were before formatting replaced them.
    const std::vector<base::GeneratedFile> input = files;
    platform::BackgroundRemoval removal;
    TakenTexts taken(files);
    ASSERT_TRUE(PythonModules::choose("acme", files, LiteralTabs::kSpaces)
                    .format_in_memory(files, &removal, &taken)
                    .ok());
    EXPECT_FALSE(taken.taken_before_begin());
    // Every index must have been taken before at() below looks it up. It checks eleven entries,
    // the ten samples and README.md.
    ASSERT_EQ(taken.last().size(), files.size()) << batch_fails;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string expected =
          input[i].path == "README.md" ? input[i].contents : format_alone(input[i].path, input[i].contents);
      EXPECT_EQ(files[i].contents, expected) << input[i].path << " " << batch_fails;
      // The list and the texts given away are checked apart: the list could be right at the end
      // while a spoiled text had been the last one taken.
      EXPECT_EQ(taken.last().at(i), expected) << input[i].path << " " << batch_fails;
    }
  }
}

}  // namespace
}  // namespace tolvane::pyfmt
