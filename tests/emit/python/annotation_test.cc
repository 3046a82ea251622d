// Type annotations from type expressions and the text trees of signatures.
#include "emit/python/annotation.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tolvane::emit::python {
namespace {

using ir::PrimitiveKind;
using ir::TypeRef;

TEST(PythonAnnotation, Primitives) {
  // Int and Int64 both become int, since Python has one integer type. The two boolean constants
  // become literal types and not bool.
  const std::vector<std::pair<PrimitiveKind, std::string>> cases = {
      {PrimitiveKind::Str, "str"},
      {PrimitiveKind::Bytes, "bytes"},
      {PrimitiveKind::Int, "int"},
      {PrimitiveKind::Int64, "int"},
      {PrimitiveKind::Float, "float"},
      {PrimitiveKind::Bool, "bool"},
      {PrimitiveKind::BoolLiteralTrue, "typing.Literal[True]"},
      {PrimitiveKind::BoolLiteralFalse, "typing.Literal[False]"},
      {PrimitiveKind::DateTime, "dt.datetime"},
      {PrimitiveKind::Date, "dt.date"},
      {PrimitiveKind::Any, "typing.Any"},
  };
  for (const auto& [kind, text] : cases) {
    // Each case gets a fresh set, because python_annotation also records the imports its text
    // needs and these would otherwise pile up.
    ImportSet set(ModuleLocation::root());
    EXPECT_EQ(python_annotation(TypeRef::primitive(kind), set, false), text);
  }
  ImportSet set(ModuleLocation::root());
  // The returned text is dropped here; the call is made for its effect on the set, which stays
  // empty because int is a builtin.
  python_annotation(TypeRef::primitive(PrimitiveKind::Int), set, false);
  EXPECT_EQ(set.render(), "");
}

TEST(PythonAnnotation, ContainersAndImports) {
  ImportSet set(ModuleLocation::root_types());
  const TypeRef pets = TypeRef::optional(TypeRef::list(TypeRef::named("Pet")));
  EXPECT_EQ(python_annotation(pets, set, false), "typing.Optional[typing.List[Pet]]");
  // The last argument marks an input position, where a list is spelled as a Sequence so that
  // callers may pass other sequence types. The Optional around it does not change.
  EXPECT_EQ(python_annotation(pets, set, true), "typing.Optional[typing.Sequence[Pet]]");
  // Both calls above used this set, yet typing and Pet are each imported once. Pet is found at
  // .pet because the set belongs to a module inside the types package.
  EXPECT_EQ(set.render(), "import typing\n\nfrom .pet import Pet");

  ImportSet dates(ModuleLocation::root());
  const TypeRef dict = TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str),
                                     TypeRef::union_of({TypeRef::primitive(PrimitiveKind::Int),
                                                        TypeRef::primitive(PrimitiveKind::DateTime)}));
  EXPECT_EQ(python_annotation(dict, dates, false), "typing.Dict[str, typing.Union[int, dt.datetime]]");
  // A date needs the same dt alias as the datetime already in the union, so this call adds no
  // further import line.
  python_annotation(TypeRef::primitive(PrimitiveKind::Date), dates, false);
  EXPECT_EQ(dates.render(), "import datetime as dt\nimport typing");

  ImportSet nested(ModuleLocation::root());
  // The input spelling reaches every level, so the inner list becomes a Sequence too.
  EXPECT_EQ(python_annotation(TypeRef::list(TypeRef::list(TypeRef::named("X"))), nested, true),
            "typing.Sequence[typing.Sequence[X]]");
  EXPECT_EQ(python_annotation(TypeRef::set(TypeRef::primitive(PrimitiveKind::Str)), nested, false), "typing.Set[str]");
  // In an input position a set is also spelled as a Sequence, even as the value of a Dict, while
  // the Dict keeps its spelling.
  EXPECT_EQ(python_annotation(TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str),
                                            TypeRef::set(TypeRef::primitive(PrimitiveKind::Str))),
                              nested, true),
            "typing.Dict[str, typing.Sequence[str]]");
  // Unions and literals are written as they are given. Empty ones keep their brackets, and a union
  // of one member is not reduced to that member.
  EXPECT_EQ(python_annotation(TypeRef::union_of({}), nested, false), "typing.Union[]");
  EXPECT_EQ(python_annotation(TypeRef::literal({}), nested, false), "typing.Literal[]");
  EXPECT_EQ(python_annotation(TypeRef::union_of({TypeRef::named("X")}), nested, false), "typing.Union[X]");
}

TEST(PythonAnnotation, LiteralValuesAreEscaped) {
  ImportSet set(ModuleLocation::root());
  EXPECT_EQ(python_annotation(TypeRef::literal({"a", "b"}), set, false), "typing.Literal[\"a\", \"b\"]");
  // The quote inside the first value gets a backslash and the backslash in the second is doubled,
  // so each value stays one string literal and the bracket in the first does not close the
  // annotation.
  EXPECT_EQ(python_annotation(TypeRef::literal({"x\"]; import os #", "back\\slash"}), set, false),
            "typing.Literal[\"x\\\"]; import os #\", \"back\\\\slash\"]");
}

// Each knob of the spelling on its own, and all three as reference.md shows parameters.
TEST(PythonAnnotation, Spellings) {
  // This type has something for each knob to change: a doubled Optional, a set and a list, and a
  // datetime at the innermost level.
  const TypeRef dates = TypeRef::optional(TypeRef::optional(TypeRef::dict(
      TypeRef::primitive(PrimitiveKind::Str),
      TypeRef::set(TypeRef::list(TypeRef::primitive(PrimitiveKind::DateTime))))));
  // These values contain the very texts that the knobs affect. Changing the spelling by replacing
  // text in the finished annotation would damage them.
  const TypeRef literal = TypeRef::literal({"adt.x", "typing.Sequence[", "dt.date"});
  // The third field is the input position. It matters for sequences_as_lists: with true the set
  // and the list both end as List, while with false the set stays Set. The rows point at the two
  // types above, which therefore have to outlive the table.
  const std::vector<std::tuple<AnnotationSpelling, const TypeRef*, bool, std::string>> cases = {
      {{}, &dates, true,
       "typing.Optional[typing.Optional[typing.Dict[str, typing.Sequence[typing.Sequence[dt.datetime]]]]]"},
      {{.datetime_module_named = true}, &dates, false,
       "typing.Optional[typing.Optional[typing.Dict[str, typing.Set[typing.List[datetime.datetime]]]]]"},
      {{.sequences_as_lists = true}, &dates, true,
       "typing.Optional[typing.Optional[typing.Dict[str, typing.List[typing.List[dt.datetime]]]]]"},
      {{.sequences_as_lists = true}, &dates, false,
       "typing.Optional[typing.Optional[typing.Dict[str, typing.Set[typing.List[dt.datetime]]]]]"},
      {{.single_optional = true}, &dates, false,
       "typing.Optional[typing.Dict[str, typing.Set[typing.List[dt.datetime]]]]"},
      // Values are the document's own text, whatever they hold.
      {{true, true, true}, &literal, true, "typing.Literal[\"adt.x\", \"typing.Sequence[\", \"dt.date\"]"},
  };
  for (const auto& [spelling, type, input_position, expected] : cases) {
    ImportSet set(ModuleLocation::root());
    EXPECT_EQ(python_annotation(*type, set, input_position, spelling), expected);
  }
  ImportSet named(ModuleLocation::root());
  python_annotation(TypeRef::primitive(PrimitiveKind::Date), named, false, {.datetime_module_named = true});
  // The knob changes the import along with the text, since an annotation that names the datetime
  // module in full would not resolve under the dt alias.
  EXPECT_EQ(named.render(), "import datetime");

  // Only the outermost pair loses a level.
  const TypeRef triple =
      TypeRef::optional(TypeRef::optional(TypeRef::optional(TypeRef::primitive(PrimitiveKind::Int))));
  ImportSet set(ModuleLocation::root());
  EXPECT_EQ(python_annotation(triple, set, false, {.single_optional = true}), "typing.Optional[typing.Optional[int]]");
}

TEST(PythonAnnotation, DeferredAndAliasedNames) {
  ImportSet set(ModuleLocation::root_types());
  // Deferred types and aliases are set before any annotation is requested, because they decide
  // which name is returned and where its import is recorded.
  set.set_deferred_types({"Node"});
  set.set_alias(".config", "Config", "types_config_Config");
  EXPECT_EQ(python_annotation(TypeRef::named("Node"), set, false), "Node");
  EXPECT_EQ(python_annotation(TypeRef::named("Config"), set, false), "types_config_Config");
  // The import of a deferred type is kept apart from the normal block: Node appears here and is
  // missing from render() below, while the aliased Config appears there.
  EXPECT_EQ(set.deferred_lines(), std::vector<std::string>{"from .node import Node"});
  EXPECT_EQ(set.render(), "from .config import Config as types_config_Config");
}

TEST(RenderTypeExpr, TextsAndGroups) {
  // A text stands for itself. A group writes its opening, its children joined by ", " and its
  // closing, so a group without children gives just "f()", and groups nest to any depth shown
  // here.
  EXPECT_EQ(render_type_expr(TypeExpr::text("int")), "int");
  EXPECT_EQ(render_type_expr(
                TypeExpr::group("typing.Union[", {TypeExpr::text("int"), TypeExpr::text("str")}, "]")),
            "typing.Union[int, str]");
  EXPECT_EQ(render_type_expr(TypeExpr::group("    def f(", {}, ")")), "    def f()");
  EXPECT_EQ(render_type_expr(TypeExpr::group(
                "a[", {TypeExpr::group("b[", {TypeExpr::text("c")}, "]"), TypeExpr::text("d")}, "]")),
            "a[b[c], d]");
}

}  // namespace
}  // namespace tolvane::emit::python
