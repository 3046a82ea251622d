// The emission's template environment: the embedded texts, rendering of real templates, the Render error.
#include "emit/templating/template_environment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emit/templating/embedded_templates.h"
#include "emit/templating/runtime_texts.h"

namespace tolvane::emit {
namespace {

using templating::Value;
using templating::ValueList;
using templating::ValueMap;

// The environment's list names every compiled-in template once, so none is left out of the checks at start, and
// each ends its last line, as the files made from it do.
TEST(EmbeddedTemplates, NameEveryCompiledInTemplateOnce) {
  // Multisets keep duplicates, so a template listed twice on one side makes the final comparison
  // fail, where plain sets would hide it. The order of the two lists does not matter here.
  std::multiset<std::string_view> embedded;
  for (const templating::EmbeddedTemplate& entry : templating::embedded_templates()) {
    embedded.insert(entry.name);
    EXPECT_EQ(entry.text, templating::template_text(entry.name)) << entry.name;
    // `back()` on an empty text is undefined, so an empty template ends the test before the next
    // check.
    ASSERT_FALSE(entry.text.empty()) << entry.name;
    EXPECT_EQ(entry.text.back(), '\n') << entry.name;
  }
  std::multiset<std::string_view> compiled_in;
  for (const templating::RuntimeText& entry : templating::template_texts()) compiled_in.insert(entry.path);
  EXPECT_EQ(embedded, compiled_in);
}

TEST(TemplateEnvironment, VersionModule) {
  const auto environment = templating::build_template_environment();
  // The second argument picks the template and the third is the label that an error message
  // carries; they are equal here, but the tests below often give different ones.
  auto text = templating::render_template(environment, "version.py", "version.py", {{"project_name", "acme-sdk\"x"}});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "from importlib import metadata\n\n__version__ = metadata.version(\"acme-sdk\"x\")\n");
}

// A missing docstring becomes a none value rather than an empty text, because the class body
// decides by none whether to write a docstring.
ValueMap field(std::string decl, std::optional<std::string> docstring) {
  return ValueMap{{"decl", std::move(decl)}, {"docstring", Value::optional_text(docstring)}};
}

TEST(TemplateEnvironment, ObjectIncludesTheClassBody) {
  const auto environment = templating::build_template_environment();
  // The three fields cover a docstring of two lines with a backslash, no docstring, and a
  // docstring on the last field, so the gaps between fields and before the configuration are all
  // checked.
  ValueList fields;
  fields.push_back(Value::map(field("name: str", "The name.\nSecond \\ line")));
  fields.push_back(Value::map(field("age: int", std::nullopt)));
  fields.push_back(Value::map(field("tag: str", "Last")));
  // One context serves both the outer template and the class body it includes, so the keys of the
  // two are given together.
  const ValueMap context = {{"header", "# header"},
                            {"imports", "import typing"},
                            {"class_name", "Pet"},
                            {"bases", "UniversalBaseModel"},
                            {"docstring", "A pet."},
                            {"fields", Value::list(std::move(fields))},
                            {"config_dict_args", "extra=\"allow\", frozen=True"},
                            {"extra_kind", "allow"}};
  auto text = templating::render_template(environment, "object.py", "Pet", context);
  ASSERT_TRUE(text.ok());
  // Each docstring line is indented with the field, and the backslash is doubled so that Python
  // reads back a single one. An empty line follows a field only when it has a docstring: `age:
  // int` is directly followed by `tag: str`.
  EXPECT_EQ(text.value(),
            "# header\n\nimport typing\n\n\nclass Pet(UniversalBaseModel):\n"
            "    \"\"\"\n    A pet.\n    \"\"\"\n\n"
            "    name: str\n    \"\"\"\n    The name.\n    Second \\\\ line\n    \"\"\"\n\n"
            "    age: int\n"
            "    tag: str\n    \"\"\"\n    Last\n    \"\"\"\n\n"
            "    if IS_PYDANTIC_V2:\n"
            "        model_config: typing.ClassVar[pydantic.ConfigDict] = pydantic.ConfigDict(extra=\"allow\", "
            "frozen=True)  # type: ignore # Pydantic v2\n"
            "    else:\n\n        class Config:\n            frozen = True\n            smart_union = True\n"
            "            extra = pydantic.Extra.allow\n");
}

TEST(TemplateEnvironment, ClassBodyWithoutDocstringFieldsOrExtra) {
  const auto environment = templating::build_template_environment();
  // The class body is rendered alone here, which shows that it needs neither the class name nor
  // the imports of the template around it.
  auto text = templating::render_template(environment, "class_body.py", "class_body",
                              {{"docstring", Value::none()},
                               {"fields", Value::list({})},
                               {"config_dict_args", "frozen=True"},
                               {"extra_kind", Value::none()}});
  ASSERT_TRUE(text.ok());
  // Without docstring and fields the text starts at the configuration, with no empty line left
  // from the skipped parts. A none `extra_kind` removes the whole `extra = ...` line from the
  // inner `Config`.
  EXPECT_EQ(text.value(),
            "    if IS_PYDANTIC_V2:\n"
            "        model_config: typing.ClassVar[pydantic.ConfigDict] = pydantic.ConfigDict(frozen=True)  # type: "
            "ignore # Pydantic v2\n"
            "    else:\n\n        class Config:\n            frozen = True\n            smart_union = True\n");
}

TEST(TemplateEnvironment, ClientClassWithChildrenAndMethods) {
  const auto environment = templating::build_template_environment();
  ValueList children;
  // One child supplies the cached attribute `_toys`, the property `toys` and the module path
  // `.toys.client`, all from `attr`. The return annotation comes ready made, arrow included.
  children.push_back(
      Value::map({{"attr", "toys"}, {"cls", "ToysClient"}, {"import", "ToysClient"}, {"returns", " -> ToysClient"}}));
  // A method is passed as finished text that already has the indentation of a class member; the
  // template only puts an empty line before it.
  auto text = templating::render_template(environment, "client_class.py", "pets",
                              {{"class_name", "PetsClient"},
                               {"wrapper", "SyncClientWrapper"},
                               {"raw_client_cls", "RawPetsClient"},
                               {"methods", Value::list({"    def a(self):\n        pass"})},
                               {"children", Value::list(std::move(children))}});
  ASSERT_TRUE(text.ok());
  // The child client is imported inside its property and built on first use, then kept in `_toys`,
  // so later reads return the same object. That is why the constructor sets the attribute to
  // `None`.
  EXPECT_EQ(text.value(),
            "class PetsClient:\n"
            "    def __init__(self, *, client_wrapper: SyncClientWrapper):\n"
            "        self._raw_client = RawPetsClient(client_wrapper=client_wrapper)\n"
            "        self._client_wrapper = client_wrapper\n"
            "        self._toys: typing.Optional[ToysClient] = None\n"
            "    @property\n"
            "    def with_raw_response(self) -> RawPetsClient:\n"
            "        \"\"\"\n"
            "        Retrieves a raw implementation of this client that returns raw responses.\n\n"
            "        Returns\n        -------\n        RawPetsClient\n        \"\"\"\n"
            "        return self._raw_client\n"
            "\n    def a(self):\n        pass\n"
            "\n    @property\n    def toys(self) -> ToysClient:\n        if self._toys is None:\n"
            "            from .toys.client import ToysClient\n\n"
            "            self._toys = ToysClient(client_wrapper=self._client_wrapper)\n"
            "        return self._toys\n");
}

TEST(TemplateEnvironment, ReferenceEntryWithoutDescription) {
  const auto environment = templating::build_template_environment();
  ValueList params;
  // The suffix carries its own leading space and dash, so an empty one leaves nothing after the
  // type.
  params.push_back(Value::map({{"name", "a"}, {"annot", "str"}, {"suffix", ""}}));
  params.push_back(Value::map({{"name", "b"}, {"annot", "int"}, {"suffix", " \u2014 x"}}));
  auto text = templating::render_template(environment, "reference_entry.md", "reference.md",
                              {{"client_prefix", "client."},
                               {"href", "src/acme/client.py"},
                               {"method", "get"},
                               {"dots", "..."},
                               {"return_type", " -> Pet"},
                               {"description", Value::none()},
                               {"example", "client.get()"},
                               {"example_gap", ""},
                               {"params", Value::list(std::move(params))}});
  ASSERT_TRUE(text.ok());
  // With a none description its section is missing altogether, and the text goes from the summary
  // straight to the usage heading. Each parameter keeps a line of four spaces before its closing
  // tag, and this comparison holds that whitespace fixed.
  EXPECT_EQ(text.value(),
            "<details><summary><code>client.<a href=\"src/acme/client.py\">get</a>(...) -> Pet</code></summary>\n"
            "<dl>\n<dd>\n\n"
            "#### \xF0\x9F\x94\x8C Usage\n\n<dl>\n<dd>\n\n<dl>\n<dd>\n\n```python\nclient.get()\n```\n"
            "</dd>\n</dl>\n</dd>\n</dl>\n\n"
            "#### \xE2\x9A\x99\xEF\xB8\x8F Parameters\n\n<dl>\n<dd>\n\n"
            "<dl>\n<dd>\n\n**a:** `str`\n    \n</dd>\n</dl>\n\n"
            "<dl>\n<dd>\n\n**b:** `int` \u2014 x\n    \n</dd>\n</dl>\n"
            "</dd>\n</dl>\n\n\n</dd>\n</dl>\n</details>\n");
}

TEST(TemplateEnvironment, RootClientBranches) {
  const auto environment = templating::build_template_environment();
  // The two modules differ in `wrap`, so one rendering shows both forms of the import inside a
  // property: on one line for `users`, and split with parentheses for `long`.
  ValueList modules;
  modules.push_back(Value::map({{"attr", "users"}, {"cls", "UsersClient"}, {"import", "UsersClient"},
                                {"wrap", Value::boolean(false)}}));
  modules.push_back(Value::map({{"attr", "long"}, {"cls", "LongClient"}, {"import", "LongClient"},
                                {"wrap", Value::boolean(true)}}));
  // An empty `raw_client_cls` stands for a root client without raw responses, and the empty method
  // and argument lists check that nothing is left where they would go.
  const templating::TemplateContext base = {{"class_name", "AsyncAcme"},  {"pkg", "acme"},
                                {"httpx_type", "httpx.AsyncClient"}, {"wrapper", "AsyncClientWrapper"},
                                {"raw_client_cls", ""},        {"root_methods", Value::list({})},
                                {"modules", Value::list(std::move(modules))}, {"is_async", Value::boolean(true)},
                                {"default_max_retries", Value::integer(2)}, {"example_arguments", Value::list({})}};
  auto text = templating::render_template(environment, "root_client.py", "client.py", base);
  ASSERT_TRUE(text.ok());
  const std::string& out = text.value();
  // The output is long, so only the parts that depend on the context are searched for. With no
  // example arguments the call in the docstring has empty parentheses.
  EXPECT_NE(out.find("    from acme import AsyncAcme\n\n    client = AsyncAcme()\n    \"\"\"\n"), std::string::npos);
  // The asynchronous branch must build its default HTTP client through the helper, and only when
  // the caller gave none.
  EXPECT_NE(out.find("            if httpx_client is not None\n            else _make_default_async_client(timeout="
                     "_defaulted_timeout, follow_redirects=follow_redirects),\n            timeout="),
            std::string::npos);
  EXPECT_NE(out.find("        )\n        self._users: typing.Optional[UsersClient] = None\n"), std::string::npos);
  // The empty raw client name must remove every mention of the property, not just its body.
  EXPECT_EQ(out.find("with_raw_response"), std::string::npos);
  EXPECT_NE(out.find("        if self._users is None:\n            from .users.client import UsersClient\n"
                     "            self._users = UsersClient(client_wrapper=self._client_wrapper)\n"),
            std::string::npos);
  EXPECT_NE(out.find("            from .long.client import (\n                LongClient,\n            )\n"),
            std::string::npos);
  EXPECT_NE(out.find("Defaults to 2. Per-request"), std::string::npos);
  // The last property closes the file, so nothing may follow it but its one line feed.
  EXPECT_TRUE(out.ends_with("        return self._long\n")) << out;
}

TEST(TemplateEnvironment, FailuresBecomeRenderWithTheLabel) {
  const auto environment = templating::build_template_environment();
  // A list where a text is printed compiles, since only the key is declared and not its kind; the
  // failure comes on rendering and is wrapped with the label.
  auto printed_list =
      templating::render_template(environment, "version.py", "version.py", {{"project_name", Value::list({})}});
  ASSERT_FALSE(printed_list.ok());
  EXPECT_EQ(base::error_message(printed_list.error()),
            "template rendering failed for version.py: template `version.py`: cannot print a list");
  // The label `class_body` and the template name `class_body.py` differ here, so the message
  // proves which of them stands where. The filter's own message is kept at the end.
  auto bad_docstring = templating::render_template(environment, "class_body.py", "class_body",
                                       {{"docstring", Value::integer(3)}, {"fields", Value::list({})}});
  ASSERT_FALSE(bad_docstring.ok());
  EXPECT_EQ(base::error_message(bad_docstring.error()),
            "template rendering failed for class_body: template `class_body.py`: filter `docstring`: expects a text, "
            "not integer");
  // A missing template is an ordinary error too, and its label still tells which output was being
  // made.
  auto missing = templating::render_template(environment, "nope.py", "__init__.py", {});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(base::error_message(missing.error()), "template rendering failed for __init__.py: template `nope.py` does "
                                                 "not exist");
}

TEST(TemplateEnvironment, AbsentDeclaredKeyPrintsNothing) {
  const auto environment = templating::build_template_environment();
  // Only `header` is given. The other declared keys print as empty, but the line feeds written in
  // the template remain, which gives the three at the end.
  auto text = templating::render_template(environment, "file.py", "environment.py", {{"header", "# h"}});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "# h\n\n\n");
}

}  // namespace
}  // namespace tolvane::emit
