// The def line of an endpoint method and the pieces of its docstring.
#include "emit/clients/method_signature.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "emit/clients/method_docstring.h"
#include "ir/api/endpoint.h"
#include "platform/process.h"

namespace tolvane::emit {
namespace {

ir::Endpoint named(std::string method_name) {
  ir::Endpoint endpoint;
  endpoint.method_name = std::move(method_name);
  return endpoint;
}

TEST(MethodSignature, WithoutParametersKeepsTheKeywordMarker) {
  const EndpointSignature signature{"None", {}, {}, {}, {}};
  EXPECT_EQ(render_method_signature(named("ping"), signature, "HttpResponse[None]", false),
            "    def ping(self, *, request_options: typing.Optional[RequestOptions] = None) -> HttpResponse[None]:");
  EXPECT_EQ(render_method_signature(named("ping"), signature, "None", true),
            "    async def ping(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:");
  EXPECT_EQ(render_method_signature(named("ping"), signature, "None", false, "core_request_options_RequestOptions"),
            "    def ping(self, *, request_options: typing.Optional[core_request_options_RequestOptions] = None) -> "
            "None:");
}

TEST(MethodSignature, RequiredKeywordsFromAnyListComeFirst) {
  const EndpointSignature signature{
      "User",
      {{"user_id", "str", std::nullopt}},
      {{"limit", "typing.Optional[int]", "None", std::nullopt}, {"q", "str", std::nullopt, std::nullopt}},
      {{"x_trace", "typing.Optional[str]", "None", std::nullopt}},
      {{"name", "str", std::nullopt, std::nullopt}, {"tags", "typing.Optional[typing.Sequence[str]]", "OMIT", {}}}};
  std::vector<std::string> order;
  for (const SignatureParameter* parameter : partition_parameters(signature)) order.push_back(parameter->name);
  EXPECT_EQ(order, (std::vector<std::string>{"q", "name", "limit", "x_trace", "tags"}));
  EXPECT_EQ(render_method_signature(named("get_user"), signature, "User", false),
            "    def get_user(self, user_id: str, *, q: str, name: str, limit: typing.Optional[int] = None, "
            "x_trace: typing.Optional[str] = None, tags: typing.Optional[typing.Sequence[str]] = OMIT, "
            "request_options: typing.Optional[RequestOptions] = None) -> User:");
}

TEST(MethodDocstring, Entries) {
  struct Case {
    const char* label;
    std::vector<std::string> expected;
    std::function<void(DocstringLines&)> build;
  };
  const std::vector<Case> cases = {
      {"positional without description", {"        id : str", ""},
       [](DocstringLines& l) { docstring_positional_entry(l, "id", "str", std::nullopt); }},
      {"positional with empty description", {"        id : str", "", ""},
       [](DocstringLines& l) { docstring_positional_entry(l, "id", "str", ""); }},
      {"keyword with empty description, default not shown",
       {"        limit : typing.Optional[int]", "            ", ""},
       [](DocstringLines& l) { docstring_keyword_entry(l, {"limit", "typing.Optional[int]", "None", ""}); }},
      {"keyword without description", {"        q : str", ""},
       [](DocstringLines& l) { docstring_keyword_entry(l, {"q", "str", std::nullopt, std::nullopt}); }},
      {"tab and backslash", {"            a    b\\\\c"}, [](DocstringLines& l) { docstring_text_lines(l, "a\tb\\c"); }},
      {"final line feed", {"            one", "            "},
       [](DocstringLines& l) { docstring_text_lines(l, "one\n"); }},
      {"leading blanks and carriage returns stay", {"              x\r"},
       [](DocstringLines& l) { docstring_text_lines(l, "  x\r"); }},
      {"summary with an empty middle line", {"        first", "        ", "        third", ""},
       [](DocstringLines& l) { docstring_summary_lines(l, "first\n\nthird"); }},
      {"no summary", {}, [](DocstringLines& l) { docstring_summary_lines(l, std::nullopt); }},
      {"optional text absent", {}, [](DocstringLines& l) { docstring_optional_text_lines(l, std::nullopt); }},
      {"optional text empty", {""}, [](DocstringLines& l) { docstring_optional_text_lines(l, ""); }},
      {"triple quotes cannot end the docstring", {"        x\"\"\\\"y", ""},
       [](DocstringLines& l) { docstring_summary_lines(l, "x\"\"\"y"); }},
  };
  for (const Case& c : cases) {
    DocstringLines lines;
    c.build(lines);
    EXPECT_EQ(lines, c.expected) << c.label;
  }
}

// Descriptions that try to close the docstring give a method that compiles, runs nothing, and keeps the text.
TEST(MethodDocstring, HostileDescriptionsCompileAndRunNothing) {
  const std::string hostile = "ends \"\"\"\n        raise SystemExit(3)\n\"\"\" \\ \t\\N{BOGUS} \"\"\"\"";
  DocstringLines lines{std::string(kDocstringQuotes)};
  docstring_summary_lines(lines, hostile);
  lines.emplace_back(kParametersHeading);
  lines.emplace_back(kParametersRule);
  docstring_positional_entry(lines, "id", "str", hostile);
  docstring_keyword_entry(lines, {"q", "str", std::nullopt, hostile});
  lines.emplace_back(kRequestOptionsEntry);
  lines.emplace_back(kRequestOptionsNote);
  lines.emplace_back(kDocstringQuotes);
  const std::string module = "class C:\n    def m(self):\n" + join_docstring(lines) +
                             "\n        return 1\n\nassert C().m() == 1\nassert 'raise SystemExit(3)' in C.m.__doc__\n";
  const auto run = platform::run_process({.argv = {"python3", "-c", module}});
  ASSERT_TRUE(run.ok());
  EXPECT_TRUE(run.output().status.success()) << run.output().stderr_bytes << module;
}

}  // namespace
}  // namespace tolvane::emit
