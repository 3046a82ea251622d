// Finding a value of the raw document again in its text, as the typed load would place an error about it.
#include "document_refusals/raw/value_position.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_refusals/raw/document_value.h"
#include "support/temp_dir.h"

namespace tolvane::document_refusals {
namespace {

using testing::TempDir;

TEST(ValuePosition, Table) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> steps;
    std::uint32_t line;  // 0: not found
    std::uint32_t column;
  };
  const std::vector<Case> cases = {
      // YAML: where the node starts, in characters; through merge keys and aliases, and list indexes.
      {"a.yaml", "a:\n  b: [1, 2]\n", {"a", "b"}, 2, 6},
      {"a.yaml", "a:\n  b:\n    - x\n    - 'é': y\n", {"a", "b", "1", "é"}, 4, 12},
      {"a.yaml", "base: &b\n  k: 7\nop:\n  <<: *b\n", {"op", "k"}, 2, 6},
      {"a.yaml", "x: &v [1]\ny: *v\n", {"y"}, 1, 4},  // the anchored node starts at its anchor
      {"a.yaml", "a: {b: 1}\n", {"a", "c"}, 0, 0},
      {"a.yaml", "a: [1]\n", {"a", "1"}, 0, 0},
      {"a.yaml", "a: [1]\n", {"a", "0", "b"}, 0, 0},
      // JSON read by the JSON reader: bytes, the last one of a scalar, the one before a bracket.
      {"a.json", "{\"é\": 1, \"a\": [true, {\"b\": 12}]}", {"a", "1", "b"}, 1, 30},
      {"a.json", "{\"a\": 1,\n \"b\":  {\"c\": 1}}", {"b"}, 2, 7},
      {"a.json", "{\"a\": 1}", {"b"}, 0, 0},
      // JSON that the YAML reader reads (its numbers differ): the YAML reader's positions.
      {"a.json", "{\"n\": -0, \"é\": [1]}", {"é"}, 1, 16},
  };
  for (const Case& c : cases) {
    TempDir dir;
    SpecText text(dir.write(c.name, c.bytes));
    ASSERT_TRUE(read_document_value(text)) << c.bytes;
    const std::optional<openapi::ReadError> at = value_position(text, c.steps);
    if (c.line == 0) {
      EXPECT_FALSE(at) << c.bytes;
      continue;
    }
    ASSERT_TRUE(at) << c.bytes;
    EXPECT_EQ(at->text(), " at line " + std::to_string(c.line) + " column " + std::to_string(c.column)) << c.bytes;
  }
}

}  // namespace
}  // namespace tolvane::document_refusals
