// Word splitting, case conversion and identifier escaping against the exact expected names.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/method_name_parts.h"
#include "naming/remembered.h"
#include "naming/words.h"

namespace tolvane::naming {
namespace {

using TextFunction = std::string (*)(std::string_view);

struct TextCase {
  const char* function;
  TextFunction apply;
  std::string_view input;
  std::string_view expected;
};

#define FN(name) #name, &name

// A field's name kept apart from every pydantic member, and only from those the reference generator escapes.
std::string field_identifier(std::string_view text) { return naming::field_identifier(text, MemberNames::kEvery); }
std::string reference_field_identifier(std::string_view text) {
  return naming::field_identifier(text, MemberNames::kReference);
}

const TextCase kTextCases[] = {
    {FN(snake_case), "XMLName", "xml_name"},
    {FN(snake_case), "v2Beta", "v2beta"},
    {FN(snake_case), "tier1_name", "tier1name"},
    {FN(snake_case), "foo_2bar", "foo2bar"},
    {FN(snake_case), "item_2", "item_2"},
    {FN(snake_case), "page_2_items", "page_2_items"},
    {FN(snake_case), "name_v2", "name_v2"},
    {FN(snake_case), "2FA", "2_fa"},
    {FN(snake_case_text), "Hello, World!", "hello_world"},
    {FN(snake_case_text), "page_2_items", "page2items"},
    {FN(snake_case_text), "item 2", "item_2"},  // pieces are joined without the drop rule
    {FN(snake_case_text), "x-1", "x1"},
    {FN(snake_case_text), "10_20", "1020"},
    {FN(snake_case_text), "2nd place", "2nd_place"},
    {FN(snake_case_text), "api_v2_list", "api_v2list"},
    {FN(snake_identifier), "2nd place", "f_2nd_place"},
    {FN(snake_identifier), "class", "class_"},
    {FN(snake_identifier), "list", "list_"},
    {FN(snake_identifier), "True", "true"},
    {FN(snake_name), "2fa", "_2fa"},
    {FN(snake_name), "import", "import_"},
    {FN(snake_name), "ImportModule", "import_module_"},  // the lazy-import code calls these by name
    {FN(snake_name), "Getattr", "getattr_"},
    {FN(snake_name), "sorted", "sorted_"},
    {FN(parameter_snake_name), "2fa", "_2fa"},
    {FN(parameter_snake_name), "X-Request-ID", "x_request_id"},
    {FN(field_identifier), "json", "json_"},
    {FN(field_identifier), "dict", "dict_"},
    {FN(field_identifier), "Validate", "validate_"},
    {FN(field_identifier), "2nd", "f_2nd"},
    {FN(field_identifier), "typing", "typing_"},
    {FN(field_identifier), "model_config", "model_config_"},
    {FN(field_identifier), "updateForwardRefs", "update_forward_refs_"},
    {FN(field_identifier), "model_fields", "model_fields_"},
    {FN(field_identifier), "model_fields_x", "model_fields_x"},
    {FN(field_identifier), "modelDump", "model_dump_"},
    {FN(field_identifier), "dt", "dt"},
    {FN(reference_field_identifier), "json", "json_"},
    {FN(reference_field_identifier), "dict", "dict"},
    {FN(reference_field_identifier), "model_fields", "model_fields"},
    {FN(keyword_safe_identifier), "from", "from_"},
    {FN(keyword_safe_identifier), "list", "list"},
    {FN(keyword_safe_identifier), "2fa", "_2fa"},
    {FN(ascii_identifier), "1abc", "_1abc"},
    {FN(ascii_identifier), "\u00e9", "_"},
    {FN(capitalize_word), "v2beta", "V2Beta"},
    {FN(capitalize_word), "a1b2c", "A1B2C"},
    {FN(pascal_words), "XMLName", "XmlName"},
    {FN(pascal_words), "api2FA", "Api2Fa"},
    {FN(pascal_case), "pet store", "PetStore"},
    {FN(pascal_case), "42", "FortyTwo"},
    {FN(pascal_case), "1000", "OneThousand"},
    {FN(pascal_case), "007", "Zero07"},
    {FN(pascal_case), "12345", "One2345"},
    {FN(pascal_case), "3d-model", "ThreeDModel"},
    {FN(pascal_case), "caf\u00e9", "Caf_"},
    {FN(pascal_case), "+5", "Five"},
    {FN(pascal_case_alnum), "caf\u00e9_au_lait", "CafAuLait"},
    {FN(after_first_underscore_identifier), "users_list_all", "list_all"},
    {FN(after_first_underscore_identifier), "get_2fa", "_2fa"},
    {FN(sole_underscore_tail_identifier), "users_list", "list"},
    {FN(sole_underscore_tail_identifier), "users_list_all", "users_list_all"},
    {FN(sole_underscore_tail_identifier), "UsersListAll", "userslistall"},
    // The names under which API lowering calls the method-name parts.
    {FN(underscore_tail_identifier), "users_list_all", "list_all"},
    {FN(after_first_segment_identifier), "users_list", "list"},
    // Further edges: text without words, white space other than the space, Unicode lower case.
    {FN(snake_case), "_-./: +", ""},
    {FN(snake_name), "__", ""},
    {FN(pascal_words), "::", ""},
    {FN(pascal_case), "!?*", ""},
    {FN(snake_case_text), "!?*", ""},
    // A run of white-space-separated text that leaves no word adds no "_", wherever it stands.
    {FN(snake_case_text), "a !? b", "a_b"},
    {FN(snake_case_text), "!? a", "a"},
    {FN(snake_case_text), "a ?!", "a"},
    {FN(snake_identifier), "--", ""},
    {FN(parameter_snake_name), "()", ""},
    {FN(snake_case), "a\tb", "a\tb"},
    {FN(snake_case_text), "a\tb", "a_b"},
    {FN(snake_case_text), "a\u3000b", "a_b"},
    {FN(snake_case_text), "10_x", "10_x"},  // a number that opens the piece keeps its "_"
    {FN(sole_underscore_tail_identifier), "\u0130d", "i_d"},  // one character lowers to two
    {FN(sole_underscore_tail_identifier), "\u212Aey", "key"},  // the Kelvin sign lowers to an ASCII k
    {FN(sole_underscore_tail_identifier), "a_\u03A3\u03A3", "__"},  // sigma lowers to one character
    // Only ASCII letters and digits count as such: titlecase letters, digits of other scripts and
    // combining marks are kept or dropped by the Unicode classes, then spelled "_".
    {FN(pascal_case), "\u01C5emal", "_emal"},
    {FN(pascal_case), "\u0661\u0662", "__"},  // Arabic-Indic digits are no whole number
    {FN(pascal_case), "e\u0301t\u00e9", "ET_"},  // a combining mark is not alphanumeric
    {FN(pascal_case), "\u2167x", "_x"},      // a letter number is alphanumeric
    {FN(snake_case_text), "v\u0662", "v"},
    {FN(snake_case_text), "a\u00a0b\u0085c", "a_b_c"},
    {FN(snake_case), "\u00c9tatCivil", "\u00c9tat_civil"},
    {FN(safe_identifier), "", "_"},
    {FN(safe_identifier), "class", "class_"},
    {FN(safe_identifier), "1abc", "_1abc"},
    {FN(safe_identifier), "CLASS", "CLASS"},
};

TEST(Words, TextFunctions) {
  for (const TextCase& c : kTextCases)
    EXPECT_EQ(c.apply(c.input), c.expected) << c.function << "(\"" << c.input << "\")";
}

// Names of ASCII letters, digits and "_" take a one-pass conversion; it must give what the general walk gives.
TEST(Words, SnakeCaseTextOfWordCharactersMatchesTheGeneralWalk) {
  const std::string_view odd_names[] = {
      "", "_", "__", "a", "A", "0", "a_", "_a", "1_", "_1", "10_20", "10_x", "x_10", "x_10_20", "10_20_x", "1_2_3",
      "page_2_items", "event_project_2", "identity_quota_10", "api_v2_list", "v2Beta", "V2_beta", "tier1_name",
      "XMLHttpRequest", "getHTTPResponseCode", "userID", "ID", "IDs", "ABc", "aBC", "2FA", "2fa", "f_2nd", "_2FA_",
      "a1B2c3", "A1_b2_C3", "item__2", "item2__x", "x1Y1z1", "x_1Y", "1x_2y", "12_ab_34_cd", "abc___DEF___123",
      "snake_case_name", "PascalCaseName", "camelCaseName", "SCREAMING_SNAKE", "mixed_Case_2_Words", "a__1__b__2",
      "0_0", "00_aa", "aa_00", "9Lives", "x9_y", "x_9y", "__init__", "model_config", "self", "json",
      // Texts that take the general walk: white space, punctuation and letters beyond ASCII.
      "page 2", "a-b", "a.b_1", "caf\u00e9_2", "x\t1", "10 _20",
  };
  for (const std::string_view name : odd_names)
    EXPECT_EQ(snake_case_text(name), snake_case_text_in_full(name)) << '"' << name << '"';

  // Every text of up to seven of these characters: lower and upper case, digits, and the separator, which the
  // word breaks, the glue of digits and the dropped "_" all turn on.
  constexpr std::string_view alphabet = "aAbB1_";
  std::string text;
  std::size_t compared = 0;
  const auto compare_all = [&](const auto& self, std::size_t length) -> void {
    ASSERT_EQ(snake_case_text(text), snake_case_text_in_full(text)) << '"' << text << '"';
    ++compared;
    if (length == 7) return;
    for (const char c : alphabet) {
      text.push_back(c);
      self(self, length + 1);
      text.pop_back();
    }
  };
  compare_all(compare_all, 0);
  EXPECT_EQ(compared, 335'923u);
}

// Type names of ASCII letters, digits and "_" skip the spacing out of other characters. A "!" at the end sends a
// name down the general way and, a space once spaced out, changes nothing else (but for a whole number, which
// it makes text).
TEST(Words, PascalCaseOfWordCharactersMatchesTheGeneralWay) {
  constexpr std::string_view alphabet = "aAbB10_";
  std::string text;
  const auto compare_all = [&](const auto& self, std::size_t length) -> void {
    if (!all_digits(text) || text.empty()) {
      ASSERT_EQ(pascal_case(text), pascal_case(text + "!")) << '"' << text << '"';
    }
    if (length == 6) return;
    for (const char c : alphabet) {
      text.push_back(c);
      self(self, length + 1);
      text.pop_back();
    }
  };
  compare_all(compare_all, 0);
  forget_remembered_names();
}

TEST(Words, EveryTextFunctionGivesEmptyForEmpty) {
  for (TextFunction f : {&snake_case, &snake_case_text, &snake_identifier, &snake_name, &parameter_snake_name,
                         &field_identifier, &keyword_safe_identifier, &ascii_identifier, &capitalize_word,
                         &pascal_words, &pascal_case, &pascal_case_alnum, &after_first_underscore_identifier,
                         &sole_underscore_tail_identifier})
    EXPECT_EQ(f(""), "");
  EXPECT_EQ(joined_type_name("", ""), "");
  EXPECT_FALSE(is_reserved_name(""));
}

// Thousands of names outgrow the remembered table several times; each keeps its own result through the growth and
// after the table is let go.
TEST(Words, RememberedNamesSurviveGrowthAndForgetting) {
  constexpr int kNames = 5000;
  for (int i = 0; i < kNames; ++i) ASSERT_EQ(pascal_case("item_x" + std::to_string(i)), "ItemX" + std::to_string(i));
  for (int i = kNames; i-- > 0;) ASSERT_EQ(pascal_case("item_x" + std::to_string(i)), "ItemX" + std::to_string(i));
  forget_remembered_names();
  EXPECT_EQ(pascal_case("item_x7"), "ItemX7");
}

TEST(Words, SplitWords) {
  struct Case {
    std::string_view input;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"XMLName", {"xml", "name"}},
      {"getXMLResponseCode", {"get", "xml", "response", "code"}},
      {"userID", {"user", "id"}},
      {"ABc", {"a", "bc"}},
      {"2FA", {"2", "fa"}},
      {"pet_store.json", {"pet", "store", "json"}},
      {"", {}},
      {"__a--b  ", {"a", "b"}},
      {"\u00c9t\u00e9Sur", {"\u00c9t\u00e9sur"}},  // only ASCII letters change case or start words
  };
  for (const Case& c : cases) EXPECT_EQ(split_words(c.input), c.words) << c.input;
}

TEST(Words, JoinedTypeName) {
  EXPECT_EQ(joined_type_name("Get", "user list"), "GetUserList");
  EXPECT_EQ(joined_type_name("get_pets", "42"), "GetPetsFortyTwo");
}

TEST(Words, StripCommonWordPrefix) {
  struct Case {
    std::string_view name;
    std::string_view parent;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"users_list_all_items", "users_list", "all_items"},
      {"get_users_v2_list", "get_users", "v2list"},
      {"usersList", "users", std::nullopt},       // the parent has one word
      {"users_list", "users_list", std::nullopt},  // no word left
      {"", "", std::nullopt},
      {"users_other_thing", "users_list", std::nullopt},
      {"userProfileGetAll", "userProfile", "get_all"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(strip_common_word_prefix(c.name, c.parent), c.expected) << c.name << " / " << c.parent;
}

TEST(Words, ReservedNames) {
  for (std::string_view keyword : PYTHON_KEYWORDS) EXPECT_TRUE(is_reserved_name(keyword)) << keyword;
  EXPECT_EQ(keyword_safe_identifier("lambda"), "lambda_");
  EXPECT_EQ(keyword_safe_identifier("None"), "none");  // snake case lowers it first
  for (std::string_view name : {"all", "int", "map", "set", "bool", "list", "long", "uuid", "float", "complex"})
    EXPECT_TRUE(is_reserved_name(name)) << name;
  EXPECT_FALSE(is_reserved_name("List"));
  EXPECT_FALSE(is_reserved_name("self"));
  EXPECT_FALSE(is_reserved_name("class_"));
}

// Names are sometimes whole documents' worth of text; every function stays linear in it.
TEST(Words, LongNamesTakeLinearTime) {
  constexpr std::size_t n = 200'000;
  std::string digits_then_glued(n, '1');  // one long digit run, then words that all glue on
  digits_then_glued += "x1";
  std::string expected = digits_then_glued;
  for (std::size_t i = 0; i < n; ++i) {
    digits_then_glued += "Y1";
    expected += "y1";
  }
  constexpr std::size_t reps = n / 4;
  std::string camel;
  for (std::size_t i = 0; i < reps; ++i) camel += "aB1_";

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(snake_case(digits_then_glued), expected);
  EXPECT_EQ(snake_case_text(digits_then_glued), expected);
  EXPECT_EQ(pascal_case(camel).size(), 3 * reps);
  EXPECT_EQ(snake_identifier(camel).size(), 4 * reps);
  EXPECT_EQ(split_words(camel).size(), 2 * reps);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0);
}

TEST(Words, InvalidUtf8NeverBreaksAName) {
  const std::string bad = "a\xff\xfe" "b";
  EXPECT_EQ(ascii_identifier(bad), "a__b");
  EXPECT_EQ(pascal_case(bad), "AB");
  EXPECT_EQ(snake_identifier(bad), "a_b");
}

}  // namespace
}  // namespace tolvane::naming
