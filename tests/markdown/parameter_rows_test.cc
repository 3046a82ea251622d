// The text of a parameter's row in reference.md: the annotation shown and what follows it.
#include "markdown/parameter_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::markdown {
namespace {

TEST(ParameterRows, CollapseDocTypeText) {
  // A doubled Optional loses one layer and the collapse is not repeated, so three layers become
  // two. The case that lacks a closing bracket stays as it is. The short module name dt is written
  // out as datetime, inside a collapsed type or elsewhere.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"typing.Optional[typing.Optional[dt.datetime]]", "typing.Optional[datetime.datetime]"},
      {"typing.Optional[typing.Optional[typing.Optional[int]]]", "typing.Optional[typing.Optional[int]]"},
      {"typing.Optional[typing.Optional[]]", "typing.Optional[]"},  // 34 bytes, nothing inside
      {"typing.Optional[typing.Optional[]", "typing.Optional[typing.Optional[]"},
      {"typing.List[dt.date]", "typing.List[datetime.date]"},
      {"typing.Optional[int]", "typing.Optional[int]"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(collapse_doc_type_text(text), expected) << text;
}

TEST(ParameterRows, DocDescriptionSuffix) {
  // A missing description leaves one space. One line follows a dash, and its trailing white space
  // is kept. Several lines start after a blank line, with surrounding line ends dropped but the
  // first line's indentation kept.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {std::nullopt, " "},
      {"Only one line", " — Only one line"},
      {"First line\nSecond line", " \n\nFirst line\nSecond line"},
      {"Ends here\n", " — Ends here\n"},
      {"\r\n  First\nSecond\n\n", " \n\n  First\nSecond"},
      {"One line\n\u00a0", " — One line\n\u00a0"},  // no-break space is white space
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(doc_description_suffix(text), expected) << text.value_or("");
}

}  // namespace
}  // namespace tolvane::markdown
