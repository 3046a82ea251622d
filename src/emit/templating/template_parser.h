// Compiles a template text in the Jinja subset that emission uses into a tree of nodes.
//
// The subset: text, `{{ expression }}`, `{% if %}`/`{% else %}`/`{% endif %}`, `{% for x in list %}`/`{% endfor %}`,
// `{% include "name" %}` and `{# comments #}`. Expressions: names, one level of attribute access (`f.decl`,
// `loop.last`), double- or single-quoted texts without escapes, `==`, `and`, `not`, the tests `is none` and
// `is not none`, and filters (`value | name`). Whitespace follows Jinja with `trim_blocks`, `lstrip_blocks` and
// `keep_trailing_newline` on: the line feed right after a statement or comment tag is dropped, spaces and tabs
// between the start of a line and such a tag are dropped, and nothing else is added or removed.
//
// No general Jinja library renders exactly these whitespace rules with a check of every name, so the engine is
// our own and small.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tolvane::emit::templating {

// What went wrong while compiling or rendering a template; the text names the line or the template.
struct TemplateError {
  TemplateError(std::string text) : message(std::move(text)) {}  // NOLINT: every failure is one text
  std::string message;
};

struct Expr {
  enum class Kind { Name, Attribute, Text, Not, And, Equal, IsNone, Filter };
  Kind kind;
  std::string text;     // the name, attribute, literal text or filter name
  bool negated = false;  // `is not none`
  std::unique_ptr<Expr> left;
  std::unique_ptr<Expr> right;
};

struct Node {
  enum class Kind { Text, Print, If, For, Include };
  Kind kind;
  std::string text;  // the text, the loop variable or the included template's name
  std::unique_ptr<Expr> expr;
  std::vector<Node> body;
  std::vector<Node> else_body;
};

struct Template {
  std::string name;
  std::vector<Node> nodes;
  // The context keys the template may read. "fields.decl" declares the attribute `decl` of the items of the
  // list `fields`.
  std::set<std::string, std::less<>> declared_keys;
  std::vector<std::string> includes;
  // The bytes of its text nodes, in tag bodies too: about what a render prints besides the values.
  std::size_t text_bytes = 0;
};

// Compiles `text`. Every name the template reads must be a declared key, a loop variable or `loop`; every
// attribute must be declared for the list its variable iterates (`loop` has only `last`); every filter must be
// one of `filters`. The error names the line of the offending tag.
[[nodiscard]] base::Result<Template, TemplateError> compile_template(std::string name, std::string_view text,
                                                                  const std::vector<std::string>& declared_keys,
                                                                  const std::set<std::string, std::less<>>& filters);

}  // namespace tolvane::emit::templating
