// The def line of an endpoint method and the pieces of its docstring.
#include "emit/clients/method_signature.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "emit/clients/method_docstring.h"
#include "ir/api/endpoint.h"
#include "platform/process.h"

namespace tolvane::emit::clients {
namespace {

// Gives an endpoint with nothing but its method name. The parameters reach render_method_signature
// through a separate EndpointSignature, so the endpoint need not repeat them.
ir::Endpoint named(std::string method_name) {
  ir::Endpoint endpoint;
  endpoint.method_name = std::move(method_name);
  return endpoint;
}

TEST(MethodSignature, WithoutParametersKeepsTheKeywordMarker) {
  // The parameter lists are empty, so request_options is the only argument left. It is
  // keyword-only, which is why the bare `*` still has to be printed. The "None" stored here stays
  // the same in all three calls, while the printed return annotation follows the third argument.
  const EndpointSignature signature{"None", {}, {}, {}, {}};
  EXPECT_EQ(render_method_signature(named("ping"), signature, "HttpResponse[None]", false),
            "def ping(self, *, request_options: typing.Optional[RequestOptions] = None) -> HttpResponse[None]:");
  EXPECT_EQ(render_method_signature(named("ping"), signature, "None", true),
            "async def ping(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:");
  // The last argument replaces only the class name inside the annotation; the parameter is still
  // called request_options.
  EXPECT_EQ(render_method_signature(named("ping"), signature, "None", false, "core_request_options_RequestOptions"),
            "def ping(self, *, request_options: typing.Optional[core_request_options_RequestOptions] = None) -> "
            "None:");
}

TEST(MethodSignature, RequiredKeywordsFromAnyListComeFirst) {
  // The third value of a keyword entry is its default: nullopt marks a required argument, and text
  // such as None or OMIT is printed after the equals sign. user_id stands in the first list, so it
  // goes before the `*` and has no part in the partition below.
  const EndpointSignature signature{
      "User",
      {{"user_id", "str", std::nullopt}},
      {{"limit", "typing.Optional[int]", "None", std::nullopt}, {"q", "str", std::nullopt, std::nullopt}},
      {{"x_trace", "typing.Optional[str]", "None", std::nullopt}},
      {{"name", "str", std::nullopt, std::nullopt}, {"tags", "typing.Optional[typing.Sequence[str]]", "OMIT", {}}}};
  // The partition keeps list order within each half. q and name have no default and move to the
  // front although they come from different lists; limit, x_trace and tags follow in the order
  // they were given.
  std::vector<std::string> order;
  for (const SignatureParameter* parameter : partition_parameters(signature)) order.push_back(parameter->name);
  EXPECT_EQ(order, (std::vector<std::string>{"q", "name", "limit", "x_trace", "tags"}));
  EXPECT_EQ(render_method_signature(named("get_user"), signature, "User", false),
            "def get_user(self, user_id: str, *, q: str, name: str, limit: typing.Optional[int] = None, "
            "x_trace: typing.Optional[str] = None, tags: typing.Optional[typing.Sequence[str]] = OMIT, "
            "request_options: typing.Optional[RequestOptions] = None) -> User:");
}

// The lines a docstring writer prints two steps deep, each without its line feed.
std::vector<std::string> docstring_lines(const std::function<void(MethodDocstring&)>& build,
                                         bool indented_empty_lines = false) {
  // Two steps are eight columns, the depth of a method body inside a class, so the expected lines
  // below start with eight blanks.
  python::CodePrinter printer(2);
  MethodDocstring docstring(printer, indented_empty_lines);
  build(docstring);
  std::vector<std::string> lines;
  const std::string& text = printer.text();
  // Relies on a line feed at the end of each printed line. Empty text skips the loop and gives no
  // lines, which the cases without a summary expect.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(MethodDocstring, Entries) {
  struct Case {
    const char* label;
    std::vector<std::string> expected;
    std::function<void(MethodDocstring&)> build;
  };
  // An absent description and an empty one differ: nullopt prints the entry and its closing empty
  // line, while "" adds a description line between them. For a keyword that added line holds its
  // indentation, for a positional entry it is empty.
  const std::vector<Case> cases = {
      {"positional without description", {"        id : str", ""},
       [](MethodDocstring& d) { d.positional_entry("id", "str", std::nullopt); }},
      {"positional with empty description", {"        id : str", "", ""},
       [](MethodDocstring& d) { d.positional_entry("id", "str", ""); }},
      {"keyword with empty description, default not shown",
       {"        limit : typing.Optional[int]", "            ", ""},
       [](MethodDocstring& d) { d.keyword_entry({"limit", "typing.Optional[int]", "None", ""}); }},
      {"keyword without description", {"        q : str", ""},
       [](MethodDocstring& d) { d.keyword_entry({"q", "str", std::nullopt, std::nullopt}); }},
      {"tab and backslash", {"            a    b\\\\c"}, [](MethodDocstring& d) { d.text("a\tb\\c"); }},
      {"final line feed", {"            one", "            "}, [](MethodDocstring& d) { d.text("one\n"); }},
      {"leading blanks and carriage returns stay", {"              x\r"}, [](MethodDocstring& d) { d.text("  x\r"); }},
      {"summary with an empty middle line", {"        first", "        ", "        third", ""},
       [](MethodDocstring& d) { d.summary("first\n\nthird"); }},
      {"no summary", {}, [](MethodDocstring& d) { d.summary(std::nullopt); }},
      {"optional text absent", {}, [](MethodDocstring& d) { d.optional_text(std::nullopt); }},
      {"optional text empty", {""}, [](MethodDocstring& d) { d.optional_text(""); }},
      {"triple quotes cannot end the docstring", {"        x\"\"\\\"y", ""},
       [](MethodDocstring& d) { d.summary("x\"\"\"y"); }},
      {"a section's rule is as long as its heading", {"        Returns", "        -------"},
       [](MethodDocstring& d) { d.section("Returns"); }},
  };
  for (const Case& c : cases) EXPECT_EQ(docstring_lines(c.build), c.expected) << c.label;
  // Root methods of 3.1 documents write every empty line as the indentation alone.
  EXPECT_EQ(docstring_lines([](MethodDocstring& d) { d.positional_entry("id", "str", ""); }, true),
            (std::vector<std::string>{"        id : str", "        ", "        "}));
}

// Descriptions that try to close the docstring give a method that compiles, runs nothing, and keeps the text.
TEST(MethodDocstring, HostileDescriptionsCompileAndRunNothing) {
  // After the first three quotes, the raise sits eight columns deep, just where a statement of the
  // method body would. The unknown \N name is a syntax error if its backslash reaches Python
  // unescaped, and the run of four quotes tests more than one exact triple.
  const std::string hostile = "ends \"\"\"\n        raise SystemExit(3)\n\"\"\" \\ \t\\N{BOGUS} \"\"\"\" $x$";
  python::CodePrinter printer;
  printer.emit("class C:");
  {
    // The two guards hold the indentation until the block closes, so the asserts emitted after it
    // land at module level.
    auto in_class = printer.indent();
    printer.emit("def m(self):");
    auto in_method = printer.indent();
    MethodDocstring docstring(printer, false);
    // The same text goes into the summary, a positional description and a keyword description, so
    // each of the three ways into the docstring is tried.
    docstring.open(hostile, {"None", {{"id", "str", hostile}}, {{"q", "str", std::nullopt, hostile}}, {}, {}}, false);
    docstring.close();
    printer.emit("return 1");
  }
  // The first assert shows that the method body still reaches its return; the second shows that
  // the injected statement ended up as text in the docstring.
  printer.emit(R"(
      assert C().m() == 1
      assert 'raise SystemExit(3)' in C.m.__doc__
      )");
  const std::string module = printer.text();
  // The exit status tells the failures apart: 3 means the injected raise ran, 1 means a failed
  // assert or a module that does not compile.
  const auto run = platform::run_process({.argv = {"python3", "-c", module}});
  ASSERT_TRUE(run.ok());
  EXPECT_TRUE(run.output().status.success()) << run.output().stderr_bytes << module;
}

}  // namespace
}  // namespace tolvane::emit::clients
