// The template engine: whitespace rules, expressions, loops, includes, and its compile and render errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emit/templating/template_renderer.h"

namespace tolvane::emit::templating {
namespace {

// Compiles and renders short templates from tables of cases and compares the output or the exact
// error message. These keys are what a template may name, and a dotted key declares an attribute
// of a list's items: `items.name` lets a loop over `items` read `i.name`. Undeclared names fail
// when the template is added, while wrong kinds of value fail only on rendering. The later tests
// use an `Environment` directly, for includes added out of order and for a context with an
// undeclared key.
const std::vector<std::string> kKeys = {"a", "b", "none_value", "items", "items.name", "items.note", "texts",
                                        "count", "missing_declared"};

// `missing_declared` is left out on purpose of this map though it is among the declared keys, so
// the cases can show how a declared name without a value behaves. The first item has a none `note`
// and the second a text, so one loop meets both.
ValueMap sample_context() {
  ValueList items;
  items.push_back(Value::map({{"name", "x"}, {"note", Value::none()}}));
  items.push_back(Value::map({{"name", "y"}, {"note", "n"}}));
  return ValueMap{{"a", "A"},
                  {"b", ""},
                  {"none_value", Value::none()},
                  {"items", Value::list(std::move(items))},
                  {"texts", Value::list({"t1", "t2"})},
                  {"count", Value::integer(42)}};
}

std::string render(const std::string& text, const ValueMap& context = sample_context()) {
  Environment environment;
  // The filter must be registered before the template is added, because an unknown filter is a
  // compile error. Subtracting 32 turns ASCII `a` to `z` into capitals and leaves other bytes
  // alone.
  environment.add_filter("upper", [](const Value& value) -> FilterResult {
    std::string out = value.as_text();
    for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return Value(out);
  });
  auto added = environment.add_template("t", text, kKeys);
  // Both kinds of failure become a prefixed text, so a case table can expect an error in the same
  // column as an output and also tell at which stage it arose.
  if (!added.ok()) return "COMPILE ERROR: " + added.error().message;
  auto rendered = environment.render("t", context);
  if (!rendered.ok()) return "RENDER ERROR: " + rendered.error().message;
  return rendered.value();
}

struct Case {
  const char* name;
  std::string text;
  std::string expected;
};

TEST(TemplateEngine, WhitespaceAndExpressions) {
  // A block or comment tag loses the spaces before it only when nothing else precedes it on its
  // line, and loses one line feed directly after it. So `1\n    {% if a %}\n2` gives `1\n2`, while
  // a second line feed, or spaces after text, stay. Expression tags trim nothing.
  const std::vector<Case> cases = {
      {"final line feed after text kept", "x\n", "x\n"},
      {"final line feed after an expression kept", "{{ a }}\n", "A\n"},
      {"final line feed after a block tag dropped", "x\n{% if a %}\ny\n{% endif %}\n", "x\ny\n"},
      {"no line feed added", "x", "x"},
      {"tag alone on a line leaves nothing", "1\n{% if a %}\n2\n{% endif %}\n3\n", "1\n2\n3\n"},
      {"indented tag alone on a line leaves nothing", "1\n    {% if a %}\n2\n\t {% endif %}\n3\n", "1\n2\n3\n"},
      {"only one line feed trimmed", "{% if a %}\n\nx\n{% endif %}\n", "\nx\n"},
      {"text after a tag on its line stays", "{% if a %}  x\n{% endif %}", "  x\n"},
      {"second tag on a line is not left-stripped", "x {% if a %}y{% endif %}\n", "x y"},
      {"spaces before a tag after text stay", "x  {% if a %}\n{% endif %}", "x  "},
      {"expression tags keep surrounding whitespace", "  {{ a }}\n  {{ b }}\n", "  A\n  \n"},
      {"left-strip after an expression is off", "{{ a }}  {% if a %}\n!\n{% endif %}\n", "A  !\n"},
      {"left-strip at template start", "   {% if a %}\nx\n{% endif %}\n", "x\n"},
      {"comment tags trim like block tags", "1\n  {# note #}\n2\n", "1\n2\n"},
      {"else branch", "{% if b %}\nyes\n{% else %}\nno\n{% endif %}\n", "no\n"},
      {"is not none", "{% if none_value is not none %}\nA\n{% endif %}{% if a is not none %}\nB\n{% endif %}\n",
       "B\n"},
      {"undefined is false and not none",
       "{% if missing_declared %}x{% endif %}{% if none_value is none %}N{% endif %}", "N"},
      {"not and ==", "{% if not b and a == \"A\" %}ok{% endif %}|{% if b == '' %}empty{% endif %}", "ok|empty"},
      {"for with loop.last",
       "{% for i in items %}\n{{ i.name }}\n{% if not loop.last %}\n,\n{% endif %}\n{% endfor %}\n", "x\n,\ny\n"},
      {"line feed after an inline end tag trimmed",
       "{% for t in texts %}{{ t }}{% if not loop.last %},{% endif %}\n{% endfor %}", "t1,t2"},
      {"attribute none and value", "{% for i in items %}{% if i.note is not none %}{{ i.note }}{% endif %}{% endfor %}",
       "n"},
      {"list of texts", "{% for t in texts %}[{{ t }}]{% endfor %}", "[t1][t2]"},
      {"integer printed in decimal", "{{ count }}", "42"},
      {"filter", "{{ a | upper }}{{ \"q\" | upper }}", "AQ"},
      {"escapes in literals refused", "{{ \"\\n\" }}",
       "COMPILE ERROR: line 1: escapes in text literals are not supported"},
      {"quotes and markup printed as they are", "{{ '<a href=\"x\">&' }}", "<a href=\"x\">&"},
      {"undefined list iterates as empty", "{% for t in missing_declared %}x{% endfor %}.", "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render(c.text), c.expected) << c.name;
  }
}

TEST(TemplateEngine, UndeclaredNamesFailToCompile) {
  const std::vector<Case> cases = {
      {"unknown variable", "{{ nope }}", "COMPILE ERROR: line 1: unknown variable `nope`"},
      {"unknown attribute of an item", "{% for i in items %}\n{{ i.nope }}{% endfor %}",
       "COMPILE ERROR: line 2: unknown attribute `i.nope`"},
      {"attribute of a plain key", "{{ a.b }}", "COMPILE ERROR: line 1: unknown attribute `a.b`"},
      {"loop outside a loop", "{{ loop.last }}", "COMPILE ERROR: line 1: unknown attribute `loop.last`"},
      {"loop has only last", "{% for t in texts %}{{ loop.index }}{% endfor %}",
       "COMPILE ERROR: line 1: unknown attribute `loop.index`"},
      {"loop variable out of scope", "{% for t in texts %}{% endfor %}{{ t }}",
       "COMPILE ERROR: line 1: unknown variable `t`"},
      {"unknown filter", "{{ a | lower }}", "COMPILE ERROR: line 1: unknown filter `lower`"},
      {"unclosed block", "x\n{% if a %}\ny", "COMPILE ERROR: line 2: block is not closed; expected `endif`"},
      {"stray end", "{% endfor %}", "COMPILE ERROR: line 1: unexpected statement `endfor`"},
      {"unclosed tag", "{{ a ", "COMPILE ERROR: line 1: tag is not closed"},
      {"line after many tags", "{{ a }}\n{% if a %}\n{{ a }}{% endif %}{# two\nlines #}\n\n{{ nope }}",
       "COMPILE ERROR: line 6: unknown variable `nope`"},
      {"unclosed tag after others", "{{ a }}{{ a }}\n\n{{ a", "COMPILE ERROR: line 3: tag is not closed"},
      {"whitespace control marker", "{%- if a %}{% endif %}",
       "COMPILE ERROR: line 1: unexpected character '-' in a tag"},
  };
  for (const Case& c : cases) EXPECT_EQ(render(c.text), c.expected) << c.name;
}

TEST(TemplateEngine, RenderErrorsNameTheTemplate) {
  EXPECT_EQ(render("{{ items }}"), "RENDER ERROR: template `t`: cannot print a list");
  EXPECT_EQ(render("{{ none_value }}"), "RENDER ERROR: template `t`: cannot print a none");
  EXPECT_EQ(render("{% for t in a %}{% endfor %}"), "RENDER ERROR: template `t`: cannot iterate over a text");
  // `texts` is declared without item attributes, so this one is already refused when compiling,
  // unlike its neighbours.
  EXPECT_EQ(render("{% for t in texts %}{{ t.name }}{% endfor %}", sample_context()),
            "COMPILE ERROR: line 1: unknown attribute `t.name`");
  // Here the declared keys allow `i.name`, so the template compiles; only the value put in place
  // of the maps, a list holding a text, makes the attribute fail on rendering.
  ValueMap context = sample_context();
  context["items"] = Value::list({"plain"});
  EXPECT_EQ(render("{% for i in items %}{{ i.name }}{% endfor %}", context),
            "RENDER ERROR: template `t`: attribute `name` of `i`, which is a text");
}

TEST(TemplateEngine, IncludeSharesTheContextAndResolvesLate) {
  Environment environment;
  // The including template is added first, so an unknown include must not fail the compilation.
  // `missing_include` reports it until the other template is there, and then returns nothing.
  ASSERT_TRUE(environment.add_template("outer", "<{% include \"inner\" %}\n>", {"a"}).ok());
  EXPECT_EQ(environment.missing_include(), "outer includes inner, which does not exist");
  ASSERT_TRUE(environment.add_template("inner", "{{ a }}\n", {"a"}).ok());
  EXPECT_EQ(environment.missing_include(), std::nullopt);
  // `inner` gets `a` from the context given to `outer`. Its own line feed stays, since it follows
  // an expression, while the one after the include tag is trimmed, which gives `<A`, one line feed
  // and `>`.
  auto rendered = environment.render("outer", {{"a", "A"}});
  ASSERT_TRUE(rendered.ok());
  EXPECT_EQ(rendered.value(), "<A\n>");
  // A template that includes itself compiles and is no missing include; rendering has to stop it
  // with an error instead of recursing without end.
  ASSERT_TRUE(environment.add_template("self", "{% include \"self\" %}", {}).ok());
  auto looping = environment.render("self", {});
  ASSERT_FALSE(looping.ok());
  EXPECT_EQ(looping.error().message, "templates include each other too deeply at `self`");
}

TEST(TemplateEngineDeathTest, ContextKeyTheTemplateDoesNotDeclare) {
  Environment environment;
  ASSERT_TRUE(environment.add_template("t", "{{ a }}", {"a"}).ok());
  // An undeclared context key ends the process rather than returning an error, unlike the failures
  // above. A declared key that is absent is allowed.
  EXPECT_DEATH((void)environment.render("t", {{"typo", "x"}}), "a template context holds only declared keys");
}

}  // namespace
}  // namespace tolvane::emit::templating
