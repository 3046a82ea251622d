// Test support for the documentation files: checks that every Python code block of a Markdown text parses.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::emit::documentation::testing_support {

// Every block opened by a line "```python" and closed by a line "```" parses with ast.parse; a block that is
// never closed fails too. Returns the failures, empty when all parse.
inline std::string unparsable_code_blocks(const std::string& markdown) {
  const testing::TempDir dir;
  dir.write("doc.md", markdown);
  const testing::BinaryRun run = testing::run_program(
      {testing::venv_python().string(), "-c",
       "import ast, sys\n"
       "lines = open(sys.argv[1], encoding='utf-8').read().split('\\n')\n"
       "block, start, failures, count = None, 0, [], 0\n"
       "for number, line in enumerate(lines, 1):\n"
       "    if block is None and line == '```python':\n"
       "        block, start = [], number\n"
       "    elif block is not None and line == '```':\n"
       "        count += 1\n"
       "        try:\n"
       "            ast.parse('\\n'.join(block))\n"
       "        except SyntaxError as e:\n"
       "            failures.append(f'block at line {start}: {e}')\n"
       "        block = None\n"
       "    elif block is not None:\n"
       "        block.append(line)\n"
       "if block is not None:\n"
       "    failures.append(f'block at line {start} is not closed')\n"
       "if count == 0:\n"
       "    failures.append('no python code block')\n"
       "print('\\n'.join(failures), end='')\n",
       (dir.path() / "doc.md").string()});
  if (run.exit_status != 0) return "python failed: " + run.err;
  return run.out;
}

// Fails the test when a Python code block of `markdown` does not parse; skips it without the project's venv.
inline void expect_code_blocks_parse(const std::string& markdown) {
  if (!std::filesystem::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  EXPECT_EQ(unparsable_code_blocks(markdown), "");
}

}  // namespace tolvane::emit::documentation::testing_support
