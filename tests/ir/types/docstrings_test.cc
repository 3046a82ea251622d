// Descriptions made into docstrings.
#include "ir/types/docstrings.h"

#include <gtest/gtest.h>

namespace tolvane::ir {
namespace {

TEST(Docstrings, BothRulesOnTheSameDescriptions) {
  struct Case {
    std::optional<std::string> description;
    std::optional<std::string> docstring_text;
    std::optional<std::string> definition_docstring;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt},
      // Blank: none for a field, the empty text for a definition.
      {"   ", std::nullopt, ""},
      // One space then a letter keeps the space; two spaces go.
      {" word", " word", " word"},
      {"  word", "word", "word"},
      // Tabs become four spaces only in docstring_text.
      {"a\tb", "a    b", "a\tb"},
      // A last line of only spaces becomes one final line feed in a definition.
      {"one\ntwo\n   ", "one\ntwo", "one\ntwo\n"},
      {"one\n", "one", "one"},
      // A leading line break stays; "\r\n" only for definitions.
      {"\nlead", "\nlead", "\nlead"},
      {"\r\nlead", "lead", "\r\nlead"},
      // An indented attributes block keeps its indentation.
      {"    Model.\n\n    Attributes:\n        x", "    Model.\n\n    Attributes:\n        x",
       "    Model.\n\n    Attributes:\n        x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(docstring_text(c.description), c.docstring_text) << c.description.value_or("<none>");
    EXPECT_EQ(definition_docstring(c.description), c.definition_docstring) << c.description.value_or("<none>");
  }
}

TEST(Docstrings, TrimTrailingNewlinesKeepsOtherWhiteSpace) {
  EXPECT_EQ(trim_trailing_newlines(std::string("a \r\n\n")), "a ");
  EXPECT_EQ(trim_trailing_newlines(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tolvane::ir
