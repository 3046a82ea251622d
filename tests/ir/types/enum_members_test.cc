// String enums as Enum definitions: the varname map, the member of each value, and whole enums.
#include "ir/types/enum_members.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

using testing::schema;

// "value -> name" per entry, in map order.
std::vector<std::string> varnames(std::string_view yaml) {
  std::vector<std::string> out;
  for (const auto& [value, name] : enum_varname_map(schema(yaml))) out.push_back(value + " -> " + name);
  return out;
}

TEST(EnumVarnameMap, PairsVarnamesWithValuesAndLetTheExtensionReplaceThem) {
  struct Case {
    const char* schema;
    std::vector<std::string> map;
  };
  const Case cases[] = {
      // The shared prefix STATUS_ is removed before the varnames name members.
      {"{enum: [active, inactive], x-enum-varnames: [STATUS_ACTIVE, STATUS_INACTIVE]}",
       {"active -> ACTIVE", "inactive -> INACTIVE"}},
      // The prefix is the whole first varname: its rest is empty and names nothing.
      {"{enum: [x, y], x-enum-varnames: [ab, abc]}", {"y -> c"}},
      // A single varname keeps its whole text.
      {"{enum: [x], x-enum-varnames: [STATUS_X]}", {"x -> STATUS_X"}},
      // A number uses up its varname; the pairing stops at the shorter list.
      {"{enum: [1, x, z], x-enum-varnames: [ONE, EX]}", {"x -> EX"}},
      // The extension's names replace a varname in place and append new values; blank names add nothing.
      {"{enum: [a, b], x-enum-varnames: [A1, B1], x-tolvane-enum: {b: {name: ' Bee '}, c: {name: Sea}, "
       "a: {name: '  '}}}",
       {"a -> A1", "b -> Bee", "c -> Sea"}},
      // A present but empty x-tolvane-enum hides x-vorn-enum.
      {"{enum: [a], x-tolvane-enum: {}, x-vorn-enum: {a: {name: Ay}}}", {}},
      {"{enum: [a], x-vorn-enum: {a: {name: Ay}}}", {"a -> Ay"}},
      // The prefix is compared by whole characters: "é" and "è" share their first byte only.
      {"{enum: [p, q], x-enum-varnames: [éa, èb]}", {"p -> éa", "q -> èb"}},
  };
  for (const Case& c : cases) EXPECT_EQ(varnames(c.schema), c.map) << c.schema;
}

// "NAME value python_name" per member, with " | docstring" when there is one.
std::vector<std::string> members(std::string_view yaml, std::vector<std::string> values, MergeMemo* memo = nullptr) {
  const Enum definition = enum_members(schema(yaml), "Status", values, std::nullopt, {}, memo);
  std::vector<std::string> out;
  for (const EnumMember& member : definition.members) {
    std::string line = member.name + " " + member.value + " " + member.python_name;
    if (member.docstring) line += " | " + *member.docstring;
    out.push_back(line);
  }
  return out;
}

TEST(EnumMembers, KeepEveryValueAndNameEachMember) {
  struct Case {
    const char* schema;
    std::vector<std::string> values;
    std::vector<std::string> members;
  };
  const Case cases[] = {
      // Values that differ only outside ASCII letters and digits both stay: the later is named apart.
      {"{}", {"in-progress", "in progress"}, {"IN_PROGRESS in-progress in_progress", "IN_PROGRESS_1 in progress in_progress_1"}},
      {"{}",
       {"in progress", "in_progress"},
       {"IN_PROGRESS in progress in_progress", "IN_PROGRESS_1 in_progress in_progress_1"}},
      {"{}", {"Active", "active"}, {"ACTIVE Active active", "ACTIVE_1 active active_1"}},
      // A sign before a number is spelled, so "-1" is not named as "1" is.
      {"{}", {"1", "-1", "+1"}, {"ONE 1 one", "MINUS_ONE -1 minus_one", "PLUS_ONE +1 plus_one"}},
      // Marks before or after the letters name the later value apart where no member forms that name, else a
      // number does; a name formed once is kept.
      {"{}", {"name", "-name", "e-", "e+"}, {"NAME name name", "MINUS_NAME -name minus_name", "E e- e", "E_PLUS e+ e_plus"}},
      {"{}",
       {"name", "-name", "minus_name"},
       {"NAME name name", "NAME_1 -name name_1", "MINUS_NAME minus_name minus_name"}},
      // A value of marks only is named by them; one whose formed name starts with "_" gets its marks in front.
      {"{}",
       {" ", "'", ", ", "#007", "\u00a312345", "100644"},
       {"SPACE   space", "APOSTROPHE ' apostrophe", "COMMA_SPACE ,  comma_space", "HASH_007 #007 hash_007",
        "VALUE_12345 \u00a312345 value_12345", "VALUE_100644 100644 value_100644"}},
      // A repeated value is dropped even with a varname; a repeated varname names the later value by the value.
      {"{enum: [a, b, c], x-enum-varnames: [SAME, SAME, OTHER]}",
       {"a", "b", "c", "a"},
       {"SAME a same", "B b b", "OTHER c other"}},
      {"{enum: [a, class, c], x-enum-varnames: [SAME, SAME, OTHER]}",
       {"a", "class", "c"},
       {"SAME a same", "CLASS class class_", "OTHER c other"}},
      // A later varname for the same value replaces the earlier one.
      {"{enum: [a, b, a], x-enum-varnames: [SAME, SAME, OTHER]}", {"a", "b"}, {"OTHER a other", "SAME b same"}},
      // "self" is no attribute name.
      {"{}", {"self"}, {"SELF self self_"}},
      // Docstrings come from x-tolvane-enum only when it is present, even without an entry for the value.
      {"{x-tolvane-enum: {b: {description: Bee}}, x-vorn-enum: {a: {description: Ay}}}",
       {"a", "b"},
       {"A a a", "B b b | Bee"}},
      // A name that x-tolvane-enum gives is the member name as given, so names that differ only in underscores
      // stay apart; a keyword and the names the class binds or reads get "_"; a name that is no identifier, or
      // starts with "_", is formed as a value is, and so is every x-vorn-enum name.
      {"{x-tolvane-enum: {a: {name: CODE_12_7}, b: {name: ' CODE_127 '}, c: {name: Active}}}",
       {"a", "b", "c"},
       {"CODE_12_7 a code127", "CODE_127 b code127_1", "Active c active"}},
      {"{x-tolvane-enum: {a: {name: class}, b: {name: visit}, c: {name: mro}, d: {name: T_Result}}}",
       {"a", "b", "c", "d"},
       {"class_ a class_", "visit_ b visit", "mro_ c mro", "T_Result_ d t_result"}},
      {"{x-tolvane-enum: {a: {name: 'in progress'}, b: {name: _b}}}",
       {"a", "b"},
       {"IN_PROGRESS a in_progress", "B b b"}},
      {"{x-vorn-enum: {a: {name: CODE_12_7}}}", {"a"}, {"CODE127 a code127"}},
  };
  for (const Case& c : cases) EXPECT_EQ(members(c.schema, c.values), c.members) << c.schema;
}

TEST(EnumMembers, TheEnumCarriesTheGivenNameAndDocstring) {
  const Enum definition = enum_members(schema("{}"), "Pet Kind", {"x"}, "Kinds.", {}, nullptr);
  EXPECT_EQ(definition.type_name, "Pet Kind");
  EXPECT_EQ(definition.module_name, "pet_kind");
  EXPECT_EQ(definition.docstring, "Kinds.");
  EXPECT_FALSE(definition.example_member);
}

TEST(EnumMembers, RepeatedMemberNamesAreNamedApart) {
  // The first keeps its name; a later one takes the first number whose name no member forms.
  EXPECT_EQ(members("{x-tolvane-enum: {c: {name: AB_1}}}", {"a-b", "a_b", "c", "a b"}),
            (std::vector<std::string>{"AB a-b ab", "AB_2 a_b ab_2", "AB_1 c ab1", "AB_3 a b ab_3"}));
}

TEST(EnumMembers, ARepeatedValueListGivesTheMembersItsOwnSchemaNames) {
  // The same values are met again in one memo beside naming extensions, in another order, and in a fresh memo: each
  // time the members are those a first lowering gives.
  const std::vector<std::string> values = {"a_b", "a-b"};
  const std::vector<std::string> expected = members("{}", values);
  for (int round = 0; round < 2; ++round) {
    MergeMemo memo;
    EXPECT_EQ(members("{}", values, &memo), expected);
    EXPECT_EQ(members("{enum: [a_b, a-b], x-enum-varnames: [X_ONE, X_TWO]}", values, &memo),
              (std::vector<std::string>{"ONE a_b one", "TWO a-b two"}));
    EXPECT_EQ(members("{x-vorn-enum: {a-b: {name: Dash}}}", values, &memo),
              (std::vector<std::string>{"AB a_b ab", "DASH a-b dash"}));
    EXPECT_EQ(members("{}", {"a-b", "a_b"}, &memo), (std::vector<std::string>{"AB a-b ab", "AB_1 a_b ab_1"}));
    EXPECT_EQ(members("{}", {"a_b"}, &memo), (std::vector<std::string>{"AB a_b ab"}));
    EXPECT_EQ(members("{}", values, &memo), expected);
  }
  EXPECT_EQ(expected, (std::vector<std::string>{"AB a_b ab", "AB_1 a-b ab_1"}));
}

TEST(EnumStrings, KeepsOnlyStrings) {
  const openapi::Schema with = schema("{enum: [a, 1, true, null, b, [c], {d: e}]}");
  EXPECT_EQ(enum_strings(with.enum_values), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(enum_strings(schema("{}").enum_values).empty());
}

TEST(LowerArrayOfInlineEnum, AppendsTheItemEnumAndGivesAListOfIt) {
  ComponentSchemas components;
  components.insert_or_assign(std::string("Taken"), openapi::Schema{});
  OperationLoweringContext context;
  context.component_schemas = &components;
  const std::optional<TypeRef> type =
      lower_array_of_inline_enum(context, "Filter", schema("{type: array, items: {type: string, enum: [a, b]}}"));
  ASSERT_TRUE(type);
  EXPECT_EQ(debug_text(*type), "List[Named(FilterItem)]");
  ASSERT_EQ(context.definitions.size(), 1u);
  EXPECT_EQ(type_name_of(context.definitions[0]), "FilterItem");
  EXPECT_EQ(std::get<Enum>(context.definitions[0]).members.size(), 2u);

  // A type-name override names the enum, "/" and "~" as spaces, unless it names a component.
  EXPECT_EQ(debug_text(*lower_array_of_inline_enum(
                context, "F", schema("{type: array, items: {enum: [a], x-tolvane-type-name: 'My/Kind~1'}}"))),
            "List[Named(My Kind 1)]");
  EXPECT_EQ(debug_text(*lower_array_of_inline_enum(
                context, "F", schema("{type: array, items: {enum: [a], x-tolvane-type-name: ' ', "
                                     "x-vorn-type-name: Taken}}"))),
            "List[Named(FItem)]");

  // Referenced items, non-string values and non-arrays give nothing and append nothing.
  const std::size_t before = context.definitions.size();
  EXPECT_FALSE(lower_array_of_inline_enum(context, "F", schema("{type: array, items: {$ref: '#/x/E'}}")));
  EXPECT_FALSE(lower_array_of_inline_enum(context, "F", schema("{type: array, items: {type: integer, enum: [1]}}")));
  EXPECT_FALSE(lower_array_of_inline_enum(context, "F", schema("{type: string, enum: [a]}")));
  EXPECT_EQ(context.definitions.size(), before);
}

}  // namespace
}  // namespace tolvane::ir
