// The record engine's rules, checked on every record table through every source that exists: keys matched
// byte for byte, unknown keys skipped, a field given twice, null records, other shapes, the positional
// form, required fields, and the canonical dump's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "openapi/model/open_api.h"
#include "openapi/read/maybe_schema.h"
#include "read_test_support.h"

namespace tolvane::openapi {
namespace {

using testing::outcome;
using testing::read_buffered;
using testing::read_value;
using testing::read_yaml;

// YAML text that every source reads as a present value of kind K.
template <class K>
struct Sample;
// The primary template is declared but not defined, so a field kind without a specialization here
// stops the build instead of going untested.
template <>
struct Sample<Text> {
  static std::string text() { return "x"; }
};
template <>
struct Sample<Bool> {
  static std::string text() { return "true"; }
};
template <>
struct Sample<Count> {
  static std::string text() { return "1"; }
};
template <>
struct Sample<Raw> {
  static std::string text() { return "1"; }
};
// Opt passes on the text of the kind it wraps, so nesting resolves step by step: Opt<List<Text>>
// gives [].
template <class K>
struct Sample<Opt<K>> {
  static std::string text() { return Sample<K>::text(); }
};
// An empty list needs no element text, so K itself may lack a specialization.
template <class K>
struct Sample<List<K>> {
  static std::string text() { return "[]"; }
};
template <class K, class O>
struct Sample<Map<K, O>> {
  static std::string text() { return "{}"; }
};
// An empty mapping reads only when R has no required field; otherwise the outer read would fail
// with R's missing field.
template <class R>
struct Sample<RecordOf<R>> {
  static std::string text() { return "{}"; }
};
// Only the first alternative supplies text, so the order of the alternatives decides what the
// tests feed such a field.
template <FixedString N, class First, class... Rest>
struct Sample<UntaggedVariant<N, First, Rest...>> {
  static std::string text() { return Sample<First>::text(); }
};
template <>
struct Sample<BasePathObjectKind> {
  static std::string text() { return "{}"; }
};
template <>
struct Sample<TypeExtensionKind> {
  static std::string text() { return "x"; }
};
// The sample is null itself: the key given with ~ must read, and given twice it must be refused as
// a duplicate like other fields.
template <>
struct Sample<PresenceFlag> {
  static std::string text() { return "~"; }
};
template <>
struct Sample<MaybeSchemaKind> {
  static std::string text() { return "{}"; }
};
template <class Node>
struct Sample<SchemaPropertiesKind<Node>> {
  static std::string text() { return "{}"; }
};
template <class T, class Node>
struct Sample<OptionalBoxedNode<T, Node>> {
  static std::string text() { return "{}"; }
};
template <class Node>
struct Sample<LenientDefsKind<Node>> {
  static std::string text() { return "{}"; }
};
template <>
struct Sample<RequiredListKind> {
  static std::string text() { return "[]"; }
};
template <>
struct Sample<ExampleListKind> {
  static std::string text() { return "[]"; }
};
template <>
struct Sample<DeprecatedKind> {
  static std::string text() { return "true"; }
};
template <>
struct Sample<CompositionKind> {
  static std::string text() { return "[]"; }
};
template <>
struct Sample<SecuritySchemeTypeKind> {
  static std::string text() { return "apiKey"; }
};
template <>
struct Sample<HttpSchemeKind> {
  static std::string text() { return "bearer"; }
};
template <>
struct Sample<ParameterLocationKind> {
  static std::string text() { return "query"; }
};
template <>
struct Sample<StreamFormatKind> {
  static std::string text() { return "sse"; }
};
template <>
struct Sample<MethodNameKind> {
  static std::string text() { return "x"; }
};
template <>
struct Sample<DeclaredPaginationKind> {
  static std::string text() { return "true"; }
};
template <>
struct Sample<StreamingKind> {
  static std::string text() { return "true"; }
};

// Run-time copy of one field's compile-time description, so that the tests can loop over fields.
// Input is matched by key, while the dump is checked by name.
struct FieldInfo {
  std::string_view name;
  std::string_view key;
  std::string sample;
  // This flag and null_is_absent are derived from the same null policy, so they are never both
  // true; under any other policy both are false.
  bool required;
  bool null_is_absent;
};

// The pack expands inside a braced list, which keeps declaration order. The tests depend on that:
// an index into this vector serves as the field's number and as its place in the positional form.
template <class... Fs>
std::vector<FieldInfo> field_infos(FieldList<Fs...>) {
  // A field whose null means absent gets ~ as its sample, whatever its kind. Both arms of the
  // conditional are still compiled, so even such a field needs a Sample specialization for its
  // kind.
  return {FieldInfo{Fs::name, Fs::key,
                    Fs::null_policy == NullPolicy::Absent ? std::string("~") : Sample<typename Fs::kind>::text(),
                    Fs::null_policy == NullPolicy::Required, Fs::null_policy == NullPolicy::Absent}...};
}

template <class... Fs>
std::vector<std::string_view> names_of(FieldList<Fs...>) {
  return {Fs::name...};
}

template <class R>
std::vector<FieldInfo> fields() {
  return field_infos(typename RecordTraits<R>::fields{});
}

template <class R>
std::string struct_name() {
  return "struct " + std::string(RecordTraits<R>::name);
}

// Builds a flow mapping such as {"a": x, "b": 1, }. YAML permits the trailing comma, so the last
// field needs no special case, and quoting makes each key a string whatever characters it holds.
template <class R>
std::string all_present_mapping() {
  std::string text = "{";
  for (const FieldInfo& f : fields<R>()) text += "\"" + std::string(f.key) + "\": " + f.sample + ", ";
  return text + "}";
}

// The lines that give every required field, so that a test of other keys reads at all.
template <class R>
std::string required_lines() {
  // Block style with a newline after each entry lets a test append further keys directly. The
  // result is empty for a record without required fields.
  std::string text;
  for (const FieldInfo& f : fields<R>())
    if (f.required) text += "\"" + std::string(f.key) + "\": " + f.sample + "\n";
  return text;
}

// Gives the baseline that other tests compare with: a record read from its required fields and
// nothing else.
template <class R>
R record_of_required() {
  R record;
  // Empty text would be a null document, which has its own test, so {} stands in for it. The check
  // is EXPECT because googletest's ASSERT macros cannot be used in a function that returns a
  // value.
  EXPECT_EQ(read_yaml(required_lines<R>().empty() ? "{}" : required_lines<R>(), record), "ok");
  return record;
}

template <class R>
class RecordConformance : public ::testing::Test {};

using Records = ::testing::Types<OpenApi, Info, Pagination, ApiTag, GlobalHeaderExtension, Components, Schema,
                                 Discriminator, EnumValueName, BasePathObject, BasePathParameterSchema, PathItem,
                                 Server, ServerVariable, SecurityScheme, OAuthFlows, OAuthFlow, Operation, Parameter,
                                 ParameterExample, MediaTypeDecl, Encoding, Response, RequestBody, StreamingConfig>;
// Every TYPED_TEST of this suite is compiled and run once per type in Records, with TypeParam as
// that type, so a new record is covered by adding it to the list.
TYPED_TEST_SUITE(RecordConformance, Records);

TYPED_TEST(RecordConformance, EveryKeyReadsInEverySource) {
  TypeParam record;
  EXPECT_EQ(read_yaml(all_present_mapping<TypeParam>(), record), "ok");
  EXPECT_EQ(read_buffered(all_present_mapping<TypeParam>(), record), "ok");
  EXPECT_EQ(read_value(all_present_mapping<TypeParam>(), record), "ok");
}

// The matcher returns the field's index, and the field count for a key it does not know. With two
// fields the known keys give 0 and 1, and any other text, the empty one included, gives 2.
TYPED_TEST(RecordConformance, KeyMatcherNumbersFieldsInDeclarationOrder) {
  std::vector<FieldInfo> infos = fields<TypeParam>();
  for (std::size_t i = 0; i < infos.size(); ++i) EXPECT_EQ(field_from_key<TypeParam>(infos[i].key), i);
  EXPECT_EQ(field_from_key<TypeParam>("no-such-key"), infos.size());
  EXPECT_EQ(field_from_key<TypeParam>(""), infos.size());
}

// Required fields other than the repeated one are left out on purpose: the duplicate has to be
// reported before any missing field.
TYPED_TEST(RecordConformance, FieldGivenTwiceIsRefusedNamingItsKey) {
  std::vector<FieldInfo> infos = fields<TypeParam>();
  for (std::size_t i = 0; i < infos.size(); ++i) {
    const FieldInfo& f = infos[i];
    SCOPED_TRACE(f.key);
    TypeParam record;
    // YAML: the composer lets a plain key and the same text tagged !!str through as two keys.
    std::string text = "\"" + std::string(f.key) + "\": " + f.sample + "\n!!str \"" + std::string(f.key) +
                       "\": " + f.sample + "\n";
    EXPECT_EQ(read_yaml(text, record), "duplicate field `" + std::string(f.key) + "` at line 2 column 1");
    // Buffered content: once by its key, once by its number.
    text = "\"" + std::string(f.key) + "\": " + f.sample + "\n" + std::to_string(i) + ": " + f.sample + "\n";
    // Buffered content accepts an integer key as a field number, so for field 0 the text holds its
    // key on one line and 0 on the next, and both select the same field. The message still names
    // the key.
    EXPECT_EQ(read_buffered(text, record), "duplicate field `" + std::string(f.key) + "`");
  }
}

TYPED_TEST(RecordConformance, UnknownKeysAndOtherLetterCasesAreSkippedWhateverTheirValue) {
  // The skipped values mix nesting, a binary tag and a null, since an unknown key's value must be
  // passed over whole without being interpreted.
  std::string text =
      required_lines<TypeParam>() + "Unknown: [1, {a: !!binary aGk=}, [~]]\nx-other-vendor: {nested: [1, 2]}\n";
  for (const FieldInfo& f : fields<TypeParam>()) {
    std::string upper(f.key);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A key that upper-casing leaves unchanged would be the real field, so it is not added. If
    // case were ignored, the odd list would either fail the read or show up in the comparison with
    // the baseline.
    if (upper != f.key) text += "\"" + upper + "\": [not, a, valid, value]\n";
  }
  TypeParam record;
  ASSERT_EQ(read_yaml(text, record), "ok");
  EXPECT_TRUE(record == record_of_required<TypeParam>());
  ASSERT_EQ(read_buffered(text, record), "ok");
  EXPECT_TRUE(record == record_of_required<TypeParam>());
  ASSERT_EQ(read_value(text, record), "ok");
  EXPECT_TRUE(record == record_of_required<TypeParam>());
}

// In YAML a null document acts as an empty mapping, so a record with required fields reports the
// first of them as missing and any other record reads as its default. The other two sources reject
// null and word it differently, as unit value or as null.
TYPED_TEST(RecordConformance, NullRecordIsEmptyInYamlAndATypeErrorInBufferedContent) {
  std::string required_key;
  for (const FieldInfo& f : fields<TypeParam>())
    if (f.required && required_key.empty()) required_key = f.key;
  // These spellings cover letter case, empty text and an explicit null tag on text that would
  // otherwise be a string.
  for (const char* null_text : {"~", "null", "NuLl", "", "!!null x"}) {
    TypeParam record;
    if (!required_key.empty()) {
      EXPECT_EQ(read_yaml(null_text, record), "missing field `" + required_key + "` at line 1 column 1");
      continue;
    }
    EXPECT_EQ(read_yaml(null_text, record), "ok") << null_text;
    EXPECT_TRUE(record == TypeParam{});
  }
  TypeParam record;
  EXPECT_EQ(read_buffered("~", record), "invalid type: unit value, expected " + struct_name<TypeParam>());
  EXPECT_EQ(read_value("~", record), "invalid type: null, expected " + struct_name<TypeParam>());
}

TYPED_TEST(RecordConformance, OtherShapesAreRefused) {
  TypeParam record;
  EXPECT_EQ(read_yaml("5", record), "expected mapping start at line 1 column 1");
  EXPECT_EQ(read_yaml("\n- a\n", record), "expected mapping start at line 2 column 1");
  // Quotes make this a string, so it is refused, unlike the plain null accepted as an empty
  // record.
  EXPECT_EQ(read_yaml("'null'", record), "expected mapping start at line 1 column 1");
  EXPECT_EQ(read_buffered("5", record), "invalid type: integer `5`, expected " + struct_name<TypeParam>());
  EXPECT_EQ(read_buffered("'x'", record), "invalid type: string \"x\", expected " + struct_name<TypeParam>());
  EXPECT_EQ(read_value("5", record), "invalid type: integer `5`, expected " + struct_name<TypeParam>());
  EXPECT_EQ(read_value("1e300", record), "invalid type: floating point `1e+300`, expected " + struct_name<TypeParam>());
}

TYPED_TEST(RecordConformance, BufferedPositionalFormTakesFieldsInOrderAndRefusesExtraElements) {
  std::vector<FieldInfo> infos = fields<TypeParam>();
  // The text keeps a trailing comma, which adds no element in YAML. Closing it at once gives
  // exactly one element per field, and putting extra before the bracket gives one too many: with
  // two fields, length 3.
  std::string all = "[";
  for (const FieldInfo& f : infos) all += f.sample + ", ";
  TypeParam record;
  EXPECT_EQ(read_buffered(all + "]", record), "ok");
  // Buffered content states the full field count, with a singular form for one field, whereas the
  // value tree only says that it expected fewer elements.
  std::string expected = infos.size() == 1 ? "1 element in sequence" : std::to_string(infos.size()) + " elements in sequence";
  EXPECT_EQ(read_buffered(all + "extra]", record),
            "invalid length " + std::to_string(infos.size() + 1) + ", expected " + expected);
  EXPECT_EQ(read_value(all + "]", record), "ok");
  EXPECT_EQ(read_value(all + "extra]", record),
            "invalid length " + std::to_string(infos.size() + 1) + ", expected fewer elements in array");
  bool any_required = false;
  for (const FieldInfo& f : infos) any_required = any_required || f.required;
  // The record was already read into above, so comparing it with a default one also requires that
  // nothing from those reads remains.
  if (!any_required) {
    EXPECT_EQ(read_buffered("[]", record), "ok");
    EXPECT_TRUE(record == TypeParam{});
    EXPECT_EQ(read_value("[]", record), "ok");
    EXPECT_TRUE(record == TypeParam{});
  }
}

TYPED_TEST(RecordConformance, ValueTreeEmptyObjectAndEmptyArrayAreTheEmptyRecord) {
  std::string first_required;
  std::size_t required = 0;
  for (const FieldInfo& f : fields<TypeParam>()) {
    if (!f.required) continue;
    // The post-increment makes the condition true for the first required field only, while the
    // count goes on to the total that the message for [] quotes.
    if (required++ == 0) first_required = f.key;
  }
  TypeParam record;
  if (required > 0) {
    EXPECT_EQ(read_value("{}", record), "missing field `" + first_required + "`");
    EXPECT_EQ(read_value("[]", record),
              "invalid length 0, expected " + struct_name<TypeParam>() + " with " + std::to_string(required) +
                  " elements");
    return;
  }
  EXPECT_EQ(read_value("{}", record), "ok");
  EXPECT_TRUE(record == TypeParam{});
  EXPECT_EQ(read_value("[]", record), "ok");
  EXPECT_TRUE(record == TypeParam{});
}

// A field with this null policy is never a required one, so its key cannot already be in
// required_lines and the added null line is no duplicate.
TYPED_TEST(RecordConformance, NullInAFieldThatTakesNullAsAbsentIsTheMissingKey) {
  const TypeParam expected = record_of_required<TypeParam>();
  for (const FieldInfo& f : fields<TypeParam>()) {
    if (!f.null_is_absent) continue;
    SCOPED_TRACE(f.key);
    std::string text = required_lines<TypeParam>() + "\"" + std::string(f.key) + "\": ~\n";
    TypeParam record;
    ASSERT_EQ(read_yaml(text, record), "ok");
    EXPECT_TRUE(record == expected);
    ASSERT_EQ(read_buffered(text, record), "ok");
    EXPECT_TRUE(record == expected);
    ASSERT_EQ(read_value(text, record), "ok");
    EXPECT_TRUE(record == expected);
  }
}

// In the value tree an element that fails is reported before an array's surplus: for every field that some
// value makes fail, the positional form with that value in the field's place and one element too many fails
// exactly as the keyed form with that value does.
TYPED_TEST(RecordConformance, ValueTreePositionalElementFailsBeforeTheLengthIsJudged) {
  const std::vector<FieldInfo> infos = fields<TypeParam>();
  std::size_t judged = 0;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    // The values differ in shape so that a field which accepts one is likely to refuse another.
    // The first refused value is enough, and the loop then moves to the next field.
    for (const char* bad : {"true", "'text'", "-1", "[[1]]", "{type: 5}"}) {
      std::string keyed;
      // The other required fields are supplied so that the message comes from the bad value and
      // not from a missing key.
      for (const FieldInfo& f : infos)
        if (f.required && f.key != infos[i].key) keyed += "\"" + std::string(f.key) + "\": " + f.sample + "\n";
      keyed += "\"" + std::string(infos[i].key) + "\": " + bad + "\n";
      TypeParam record;
      std::string message = read_value(keyed, record);
      if (message == "ok") continue;
      std::string positional = "[";
      // For field 0 of two and the value true, this builds [true, <sample of field 1>, extra]. Its
      // length of 3 is wrong as well, yet the message must be the one for the element.
      for (std::size_t j = 0; j < infos.size(); ++j) positional += (j == i ? std::string(bad) : infos[j].sample) + ", ";
      positional += "extra]";
      EXPECT_EQ(read_value(positional, record), message) << infos[i].key << ": " << bad;
      ++judged;
      break;
    }
  }
  // Only a record of raw values has no field that fails.
  if (judged == 0) {
    // Reaching this means that every field accepted all five values and nothing was compared,
    // which is allowed for this one record only.
    EXPECT_EQ(RecordTraits<TypeParam>::name, "BasePathParameterSchema");
  }
}

TYPED_TEST(RecordConformance, BufferedKeysOfOtherKindsAreRefusedAndLargeNumbersSkipped) {
  TypeParam record;
  EXPECT_EQ(read_buffered("true: 1", record), "invalid type: boolean `true`, expected field identifier");
  EXPECT_EQ(read_buffered("-1: 1", record), "invalid type: integer `-1`, expected field identifier");
  EXPECT_EQ(read_buffered("1.5: 1", record), "invalid type: floating point `1.5`, expected field identifier");
  EXPECT_EQ(read_buffered("~: 1", record), "invalid type: unit value, expected field identifier");
  // Integers at or above the field count are skipped like unknown keys. The number 50 works here
  // only while no listed record has more than 50 fields; beyond that it would select a real field.
  EXPECT_EQ(read_buffered(required_lines<TypeParam>() + "50: [junk]\n999: 1", record), "ok");
  // YAML matches every key by its text: numbers and booleans are no keys of any record.
  EXPECT_EQ(read_yaml(required_lines<TypeParam>() + "true: 1\n-1: 1\n0: [junk]", record), "ok");
}

// A default record is dumped, so fields without a value must still appear as members.
TYPED_TEST(RecordConformance, DumpHasOneMemberPerFieldByName) {
  json::Value dumped = dump_record(TypeParam{});
  ASSERT_TRUE(dumped.is_object());
  std::vector<std::string_view> expected = names_of(typename RecordTraits<TypeParam>::fields{});
  // Extras exist only for some record tables; where a table declares them, their names are
  // expected after those of the ordinary fields.
  if constexpr (requires { typename RecordTraits<TypeParam>::extras; }) {
    for (std::string_view name : names_of(typename RecordTraits<TypeParam>::extras{})) expected.push_back(name);
  }
  std::vector<std::string_view> actual;
  for (const auto& [key, value] : dumped.as_object()) actual.push_back(key);
  // Comparing whole vectors checks the order as well, so a missing, added or moved member fails
  // the test.
  EXPECT_EQ(actual, expected);
}

TEST(RecordRequiredFields, MissingKeysAndShortPositionalForms) {
  GlobalHeaderExtension header;
  EXPECT_EQ(read_yaml("name: n", header), "missing field `header` at line 1 column 1");
  EXPECT_EQ(read_yaml("{}", header), "missing field `header` at line 1 column 1");
  EXPECT_EQ(read_yaml("header: h", header), "missing field `name` at line 1 column 1");
  EXPECT_EQ(read_yaml("~", header), "missing field `header` at line 1 column 1");
  EXPECT_EQ(read_buffered("[]", header), "invalid length 0, expected struct GlobalHeaderExtension with 2 elements");
  EXPECT_EQ(read_buffered("[h]", header), "invalid length 1, expected struct GlobalHeaderExtension with 2 elements");
  // The element's type error takes precedence over the short length, which would otherwise be
  // reported as 1.
  EXPECT_EQ(read_buffered("[7]", header), "invalid type: integer `7`, expected a string");
  EXPECT_EQ(read_value("[h]", header), "invalid length 1, expected struct GlobalHeaderExtension with 2 elements");
  EXPECT_EQ(read_value("{name: n}", header), "missing field `header`");
  EXPECT_EQ(read_value("[h, n, x]", header), "invalid length 3, expected fewer elements in array");
  EXPECT_EQ(read_buffered("[h, n]", header), "ok");
  EXPECT_EQ(header.header, "h");
  EXPECT_EQ(header.name, "n");
}

}  // namespace
}  // namespace tolvane::openapi
